/*
 * Turns placement codes into anchors and positions, and these into frames. The two go together:
 * horizontal code 2 gives the anchor 1.0 and the position W, so frameFor puts the layer's right
 * edge on the view's right edge.
 */
#include "View/LayerGeometry.h"

namespace LayerGeometry {

double horizontalAnchor(int placement, double current)
{
    switch (placement) {
    case 0: return 0.0;
    case 1: return 0.5;
    case 2: return 1.0;
    default: return current;
    }
}

double verticalAnchor(int placement, double current)
{
    switch (placement) {
    case 0: case 1: return 1.0;
    case 2: return 0.5;
    case 3: case 4: return 0.0;
    default: return current;
    }
}

QPointF osdPosition(int horizontalPlacement, int verticalPlacement, const QSizeF &rootSize,
                    const std::optional<QRectF> &movieFrame)
{
    const double W = rootSize.width(), H = rootSize.height();
    double x = 0, y = 0;
    switch (horizontalPlacement) {
    case 1: x = W / 2; break;
    case 2: x = W; break;
    default: break;
    }
    switch (verticalPlacement) {
    case 0: y = H; break;
    // In y-up geometry the top edge of the frame is its bottom() in Qt terms.
    case 1: y = movieFrame ? movieFrame->bottom() : 0; break;
    case 2: y = H / 2; break;
    // With the anchor 0.0 of this code, the layer stands on the movie's lower edge, which is top()
    // here.
    case 3: y = movieFrame ? movieFrame->top() : 0; break;
    default: break;
    }
    return QPointF(x, y);
}

double osdVerticalInset(int verticalPlacement, double margin)
{
    switch (verticalPlacement) {
    case 0:
    case 1: return -margin;
    case 3:
    case 4: return margin;
    default: return 0;
    }
}

QRectF frameFor(const QPointF &position, const QPointF &anchor, const QSizeF &size)
{
    // Position (100, 50), anchor (1, 0) and size 40 × 20 give a frame from (60, 50) to (100, 70).
    return QRectF(position.x() - anchor.x() * size.width(), position.y() - anchor.y() * size.height(),
                  size.width(), size.height());
}

}
