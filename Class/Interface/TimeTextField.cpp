/*
 * Centres a time text and turns presses into a signal when clickable.
 */
#include "Interface/TimeTextField.h"

#include <QMouseEvent>

TimeTextField::TimeTextField(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setAlignment(Qt::AlignCenter);
    setTextInteractionFlags(Qt::NoTextInteraction);
}

void TimeTextField::setClickable(bool clickable)
{
    _clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TimeTextField::mousePressEvent(QMouseEvent *event)
{
    // Accepting stops the press from passing to the parent, where MainWindow would start a window
    // drag.
    event->accept();
    if (_clickable)
        emit clicked(this);
}
