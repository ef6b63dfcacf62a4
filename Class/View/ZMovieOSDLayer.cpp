/*
 * Turns each placement code into one coordinate of the anchor point, and an image into the layer's
 * contents and size.
 */
#include "ZMovieOSDLayer.h"

#include "View/LayerGeometry.h"

ZMovieOSDLayer::ZMovieOSDLayer()
{
    setAnchorPoint(QPointF(0, 0));
}

void ZMovieOSDLayer::setHorizontalPlacement(int placement)
{
    // Codes start at 0, so choosing 0 on a new layer returns here and keeps the constructor's
    // anchor.
    if (placement == _horizontalPlacement)
        return;
    _horizontalPlacement = placement;
    setAnchorPoint(QPointF(LayerGeometry::horizontalAnchor(placement, anchorPoint().x()), anchorPoint().y()));
}

void ZMovieOSDLayer::setVerticalPlacement(int placement)
{
    if (placement == _verticalPlacement)
        return;
    _verticalPlacement = placement;
    setAnchorPoint(QPointF(anchorPoint().x(), LayerGeometry::verticalAnchor(placement, anchorPoint().y())));
}

void ZMovieOSDLayer::setTextImage(const QImage &image)
{
    setContents(image);
    // Counted in image pixels, whatever the image's device pixel ratio.
    setSize(image.isNull() ? QSizeF() : QSizeF(image.size()));
}
