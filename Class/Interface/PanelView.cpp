/*
 * Paints a filled rounded rectangle with a thin edge over the widget's whole area.
 */
#include "Interface/PanelView.h"

#include <QPainter>

PanelView::PanelView(QWidget *parent, const QColor &fill, const QColor &edge, qreal radius)
    : QWidget(parent), _fill(fill), _edge(edge), _radius(radius)
{
}

void PanelView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(_edge);
    painter.setBrush(_fill);
    // The half-pixel inset puts the one-pixel edge on pixel centres, inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), _radius, _radius);
}
