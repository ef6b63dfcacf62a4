#include "View/ImageTexture.h"

#include "Platform/FatalAssert.h"
#include "View/GLTexture.h"

#include <QOpenGLContext>

ImageTexture::~ImageTexture()
{
    // The owner releases the texture while its context is current.
    Z_ASSERT(_texture == 0);
}

void ImageTexture::setImage(const QImage &image)
{
    _image = image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    _dirty = true;
}

unsigned ImageTexture::texture()
{
    if (!_dirty)
        return _texture;
    _dirty = false;
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    if (_image.isNull()) {
        release();
        return 0;
    }
    bindLayerTexture(gl, _texture);
    // Rows of a 32-bit image are 4-byte aligned, which is the default unpack.
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, _image.width(), _image.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     _image.constBits());
    return _texture;
}

void ImageTexture::release()
{
    deleteLayerTexture(_texture);
    _dirty = !_image.isNull();
}
