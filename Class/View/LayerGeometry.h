#pragma once
// The layout rules of the movie view's layer tree as pure functions. All
// geometry is in points with the origin at the bottom left and y growing
// upward, the way the layers are drawn.
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace LayerGeometry {

// The anchor of an on-screen-display layer after a placement change: the
// component of the code's table row, or the current one for unknown codes.
double horizontalAnchor(int placement, double current);
double verticalAnchor(int placement, double current);

// The position of an on-screen-display layer for its placement codes; the
// movie frame is absent while there is no movie layer.
QPointF osdPosition(int horizontalPlacement, int verticalPlacement, const QSizeF &rootSize,
                    const std::optional<QRectF> &movieFrame);

// How far the vertical margin moves a layer placed by the code: into the
// view from the edge it stands on (down from the top edges, 0 and 1; up
// from the bottom edges, 3 and 4); a centred layer (2) and unknown codes
// stay.
double osdVerticalInset(int verticalPlacement, double margin);

// The frame of a layer from its position, anchor point and size.
QRectF frameFor(const QPointF &position, const QPointF &anchor, const QSizeF &size);

}
