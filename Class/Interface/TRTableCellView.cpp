/*
 * Lays out a table row by hand, without a layout object: the background fills the row, the icon is
 * centred vertically at the left, and the label takes the remaining width. Positions are
 * recomputed on every resize.
 */
#include "Interface/TRTableCellView.h"

#include <QLabel>
#include <QPixmap>

namespace {
constexpr int kIconSize = 16;
constexpr int kMargin = 4;
constexpr int kLabelLeft = kMargin * 2 + kIconSize;
}

// The background label is created first, so as the lowest sibling it lies behind the icon and the
// text.
TRTableCellView::TRTableCellView(QWidget *parent)
    : QWidget(parent), _mImvBackground(new QLabel(this)), _mImvIcon(new QLabel(this)), _mTxfLabel(new QLabel(this))
{
    _mImvBackground->setScaledContents(true);
    _mImvIcon->setScaledContents(true);
    _mTxfLabel->setTextFormat(Qt::PlainText);
    _mTxfLabel->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    resize(240, kRowHeight);
}

void TRTableCellView::setRow(const QImage &icon, const QString &label, const QImage &background)
{
    _mImvIcon->setPixmap(QPixmap::fromImage(icon));
    _mTxfLabel->setText(label);
    _mImvBackground->setPixmap(QPixmap::fromImage(background));
}

// A row of 240 leaves 240 - 24 - 4 = 212; a row too narrow for the icon and margins gives 0, not a
// negative width.
int TRTableCellView::labelWidthForRowWidth(int rowWidth)
{
    return std::max(0, rowWidth - kLabelLeft - kMargin);
}

void TRTableCellView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _mImvBackground->setGeometry(rect());
    const int iconTop = (height() - kIconSize) / 2;
    _mImvIcon->setGeometry(kMargin, iconTop, kIconSize, kIconSize);
    _mTxfLabel->setGeometry(kLabelLeft, 0, labelWidthForRowWidth(width()), height());
}
