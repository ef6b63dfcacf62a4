#include "View/PictureLayer.h"

#include "View/LayerRenderer.h"

namespace {
bool isDrawable(const ZPicture &picture)
{
    return picture.data && picture.width > 0 && picture.height > 0 && picture.stride >= 2 * picture.width
           && picture.stride % 2 == 0;
}
}

void PictureLayer::paint(LayerPaintContext &context)
{
    ZPictureRef picture = nextPicture(context.displayTime);
    if (picture && isDrawable(*picture)) {
        _image = std::move(picture);
        _uploaded = false;
        ++_picturesShown;
    }
    if (_image && !_uploaded) {
        _texture.upload(*_image);
        _uploaded = true;
    }
    if (_image && _texture.hasPicture())
        context.renderer.drawPicture(_texture, frame());
}

void PictureLayer::releaseGL()
{
    _texture.release();
    _uploaded = false;
}

void PictureLayer::dropPicture()
{
    _image.reset();
    _uploaded = false;
}
