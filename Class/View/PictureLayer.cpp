/*
 * Holds the newest picture and shows it in two steps: updateImage keeps it, paint uploads and
 * draws it. The textures belong to the renderer and can be refilled by others, so a generation
 * number tells whether this layer's upload survives. An undrawable picture changes nothing.
 */
#include "View/PictureLayer.h"

#include "View/LayerRenderer.h"
#include "View/UYVYTexture.h"

namespace {
// Two bytes a pixel: a width of 1920 needs a stride of at least 3840.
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

bool PictureLayer::holdsUpload() const
{
    return _texture && _texture->generation() == _textureGeneration;
}

void PictureLayer::paint(LayerPaintContext &context)
{
    if (!_image)
        return;
    // Another layer of the size, or a slot taken for another size, may have
    // replaced the picture in the texture.
    if (_uploaded && !holdsUpload())
        _uploaded = false;
    if (!_uploaded) {
        if (UYVYTexture *texture = context.renderer.pictureTexture(*_image, context.readBack)) {
            texture->upload(*_image);
            _texture = texture;
            _textureGeneration = texture->generation();
            _uploaded = true;
        }
    }
    // Without a texture for the new picture, _texture may still hold the previous one, which is
    // drawn again but not counted.
    if (!holdsUpload())
        return;
    context.renderer.drawPicture(*_texture, frame());
    if (_uploaded && !_drawn) {
        _drawn = true;
        ++_picturesShown;
    }
}

// _image stays, so the next paint uploads it again.
void PictureLayer::releaseGL()
{
    _texture = nullptr;
    _uploaded = false;
}

void PictureLayer::dropPicture()
{
    _image.reset();
    _texture = nullptr;
    _uploaded = false;
}
