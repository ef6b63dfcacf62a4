/*
 * Paints one row of the browser: its name and, for a row that can be opened, an arrow at the right
 * edge. fullNavRowGeometry() measures the name and sets the area left for it; drawFullNavItem()
 * clips to that area and draws the name there, scrolled when selected and shortened with an
 * ellipsis otherwise. It returns the same geometry it drew with.
 */
#include "FullNavItemDrawing.h"

#include "FullNavGeometry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor nameColor = QColor::fromRgbF(0.95f, 0.95f, 0.95f, 1);
const QColor markerColor = QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1);

// The name from x on the baseline, its link marker in grey.
void drawName(QPainter &painter, const FullNavItem &item, const QString &text, double x, double baseline)
{
    const QString marker = item.linkMarker();
    // The number of leading characters drawn in the main colour. "Film@" has a marker of one
    // character, so four are plain. An elided text may end before the marker begins, and the
    // minimum then makes the whole of it plain.
    const qsizetype plainLength = marker.isEmpty() ? text.size() : std::min(text.size(), item.name().size() - marker.size());
    const QString plain = text.left(plainLength);
    painter.setPen(nameColor);
    painter.drawText(QPointF(x, baseline), plain);
    if (plainLength < text.size()) {
        painter.setPen(markerColor);
        // The marker's start is measured with the painter's font, so the caller must set that font
        // before drawing the name.
        painter.drawText(QPointF(x + QFontMetricsF(painter.font()).horizontalAdvance(plain), baseline),
                         text.mid(plainLength));
    }
}

void drawArrow(QPainter &painter, const QRectF &rect, bool selected)
{
    const double a = rect.height() / 3;
    const double b = rect.height() / 2;
    // The tip stays 8 inside the edge, since the round pen reaches 4 beyond it. For a row 60 high,
    // a is 20 and b is 30, so the arms start 10 to the left of the tip and 10 above and below it.
    const QPointF tip(rect.x() + rect.width() - 8, rect.center().y());
    const double startX = tip.x() - b / 2 + 5;
    QPainterPath arrow;
    arrow.moveTo(startX, tip.y() - a / 2);
    arrow.lineTo(tip);
    arrow.lineTo(startX, tip.y() + a / 2);
    painter.setBrush(Qt::NoBrush);
    if (selected) {
        // A white glow of about 5 points around the white strokes.
        for (int spread = 5; spread > 0; --spread) {
            painter.setPen(QPen(QColor(255, 255, 255, 40), 8 + 2 * spread, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(arrow);
        }
    }
    painter.setPen(QPen(selected ? QColor(Qt::white) : QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1), 8, Qt::SolidLine,
                        Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(arrow);
}

}

FullNavRowGeometry fullNavRowGeometry(const FullNavItem &item, const QRectF &rect, const QFont &font)
{
    const QFontMetricsF metrics(font);
    const QSizeF nameSize(metrics.horizontalAdvance(item.name()), metrics.height());
    double width = rect.width();
    if (item.hasSubContents())
        width -= 10 + rect.height() / 2;
    return {nameSize, QRectF(rect.x(), rect.y() + (rect.height() - nameSize.height()) / 2, width, nameSize.height())};
}

FullNavRowGeometry drawFullNavItem(QPainter &painter, const FullNavItem &item, const QRectF &rect,
                                   const QFont &font, bool selected, double scrollSize)
{
    const FullNavRowGeometry geometry = fullNavRowGeometry(item, rect, font);
    const QRectF &nameRect = geometry.nameRect;
    painter.save();
    painter.setFont(font);
    // A scrolled name starts left of its area and may run past its right end, so it has to be cut.
    // Intersecting keeps a clip the painter already had.
    painter.setClipRect(nameRect, Qt::IntersectClip);
    const double baseline = nameRect.y() + QFontMetricsF(font).ascent();
    if (selected) {
        const FullNavGeometry::NameScroll scroll =
            FullNavGeometry::nameScroll(geometry.nameSize.width(), nameRect.width(), scrollSize);
        // The whole name is drawn, not an elided one, as the scrolling brings its end into view. A
        // scrollSize of 0 leaves it at rest.
        drawName(painter, item, item.name(), nameRect.x() - scroll.shift, baseline);
        if (scroll.secondCopyWidth > 0)
            drawName(painter, item, item.name(), nameRect.x() + scroll.secondCopyX, baseline);
    } else {
        const QString shown = QFontMetricsF(font).elidedText(item.name(), Qt::ElideRight, nameRect.width());
        drawName(painter, item, shown, nameRect.x(), baseline);
    }
    // The arrow lies to the right of the name's area, so the name's clip must be gone before it is
    // drawn.
    painter.restore();
    if (item.hasSubContents()) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        drawArrow(painter, rect, selected);
        painter.restore();
    }
    return geometry;
}
