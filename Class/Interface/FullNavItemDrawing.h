#pragma once
// How one row of the full-screen browser is drawn: its name (a link's
// marker in grey), tail-truncated or, for the selected row, clipped and
// shifted by the marquee offset, and for a folder a right-pointing arrow.
#include "FullNavItem.h"

#include <QFont>
#include <QRectF>
#include <QSizeF>

class QPainter;

struct FullNavRowGeometry {
    QSizeF nameSize;
    QRectF nameRect;
};

// The name's size in the font and the rectangle it is drawn in within the
// row rectangle (less room for the arrow of a folder).
FullNavRowGeometry fullNavRowGeometry(const FullNavItem &item, const QRectF &rect, const QFont &font);

FullNavRowGeometry drawFullNavItem(QPainter &painter, const FullNavItem &item, const QRectF &rect,
                                   const QFont &font, bool selected, double scrollSize);
