/*
 * Draws three G-sensor curves and a time cursor from stored paths. The setters rebuild a path from
 * samples or times but do not repaint, so a caller sets what changed and then calls refreshGraph,
 * which schedules the paintEvent that strokes them.
 */
#include "Dashcam/TDrawView.h"

#include "Dashcam/GSensorGraph.h"

#include <QPainter>

namespace {

// The named colours of the graph.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kPurple(128, 0, 128);

// Joins the points in order and closes the outline back to the first. No points give an empty
// path, which paintEvent skips.
QPainterPath closedCurve(std::span<const float> samples, float baseline)
{
    const QList<QPointF> points = gSensorCurvePoints(samples, baseline);
    QPainterPath path;
    if (points.isEmpty())
        return path;
    path.moveTo(points.first());
    for (qsizetype i = 1; i < points.size(); ++i)
        path.lineTo(points[i]);
    path.closeSubpath();
    return path;
}

}

TDrawView::TDrawView(QWidget *parent) : QWidget(parent) {}

void TDrawView::setGSensorXPathWithArr(std::span<const float> samples)
{
    mGSensorXPath = closedCurve(samples, kGSensorXBaseline);
}

void TDrawView::setGSensorYPathWithArr(std::span<const float> samples)
{
    mGSensorYPath = closedCurve(samples, kGSensorYBaseline);
}

void TDrawView::setGSensorZPathWithArr(std::span<const float> samples)
{
    mGSensorZPath = closedCurve(samples, kGSensorZBaseline);
}

// Clearing first removes the old cursor, so none is drawn when gSensorCursorX gives no position.
void TDrawView::setGSensorLineWithTotalTime(int32_t total, int32_t currTime)
{
    mGSensorLinePath.clear();
    if (const auto x = gSensorCursorX(total, currTime)) {
        mGSensorLinePath.moveTo(*x, kGSensorCursorBottom);
        mGSensorLinePath.lineTo(*x, kGSensorCursorTop);
    }
}

void TDrawView::refreshGraph()
{
    update();
}

void TDrawView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Graph points have y growing upward from the bottom edge.
    painter.translate(0, height());
    // Together with the shift, this puts a point with y = 10 at 90 in a widget 100 high.
    painter.scale(1, -1);
    painter.setBrush(Qt::NoBrush);
    const std::pair<const QPainterPath *, QPen> strokes[] = {
        {&mGSensorXPath, QPen(kBlue, 1)},
        {&mGSensorYPath, QPen(kRed, 1)},
        {&mGSensorZPath, QPen(kGreen, 1)},
        {&mGSensorLinePath, QPen(kPurple, 2)},
    };
    for (const auto &[path, pen] : strokes) {
        if (!path->isEmpty()) {
            painter.setPen(pen);
            painter.drawPath(*path);
        }
    }
}
