#include "View/PictureLayer.h"

#include "View/LayerRenderer.h"
#include "View/UYVYTexture.h"

namespace {
bool isDrawable(const ZPicture &picture)
{
    return picture.data && picture.width > 0 && picture.height > 0 && picture.stride >= 2 * picture.width
           && picture.stride % 2 == 0;
}
}

bool PictureLayer::updateImage(std::optional<uint64_t> displayTime)
{
    ZPictureRef picture = nextPicture(displayTime);
    if (!picture || !isDrawable(*picture))
        return false;
    _image = std::move(picture);
    _uploaded = false;
    _drawn = false;
    return true;
}

void PictureLayer::paint(LayerPaintContext &context)
{
    if (!_image)
        return;
    if (!_uploaded) {
        _texture = &context.renderer.pictureTexture(*_image);
        _texture->upload(*_image);
        _uploaded = true;
    }
    if (!_texture->hasPicture())
        return;
    context.renderer.drawPicture(*_texture, frame());
    if (!_drawn) {
        _drawn = true;
        ++_picturesShown;
    }
}

void PictureLayer::releaseGL()
{
    _texture = nullptr;
    _uploaded = false;
}

void PictureLayer::dropPicture()
{
    _image.reset();
    _uploaded = false;
}
