/*
 * Hands the image to its texture holder and, when painting, draws the resulting texture across the
 * frame.
 */
#include "View/ImageLayer.h"

#include "View/LayerRenderer.h"

void ImageLayer::setContents(const QImage &image)
{
    _contents.setImage(image);
    setNeedsDisplay();
}

void ImageLayer::paint(LayerPaintContext &context)
{
    if (const unsigned texture = _contents.texture())
        context.renderer.drawImage(texture, frame());
}
