#include "View/UYVYTexture.h"

#include "Platform/FatalAssert.h"
#include "View/GLTexture.h"

#include <QOpenGLContext>

#include <cstring>

UYVYTexture::~UYVYTexture()
{
    // The owner releases the texture while its context is current.
    Z_ASSERT(_texture == 0);
}

QSize UYVYTexture::textureSizeFor(const ZPicture &picture)
{
    return QSize((picture.stride + 3) / 4, picture.height);
}

void UYVYTexture::upload(const ZPicture &picture)
{
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    const uint8_t *data = picture.data;
    const int rowBytes = (picture.stride + 3) / 4 * 4;
    if (rowBytes != picture.stride) {
        // Rows of a whole number of texels: the engine's always are (they are
        // padded to 32 pixels); others are copied into padded rows.
        _rows.resize(qsizetype(rowBytes) * picture.height);
        for (int row = 0; row < picture.height; ++row)
            std::memcpy(_rows.data() + qsizetype(row) * rowBytes, picture.data + qsizetype(row) * picture.stride,
                        size_t(picture.stride));
        data = reinterpret_cast<const uint8_t *>(_rows.constData());
    }
    const QSize size = textureSizeFor(picture);
    if (_texture == 0 || size != _textureSize) {
        deleteLayerTexture(_texture);
        bindLayerTexture(gl, _texture);
        // Each texel is read at its centre: nothing to filter between pairs.
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, size.width(), size.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
        _textureSize = size;
    } else {
        bindLayerTexture(gl, _texture);
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.width(), size.height(), GL_RGBA, GL_UNSIGNED_BYTE, data);
    }
    _pictureWidth = picture.width;
    _colors = picture.colors;
}

void UYVYTexture::release()
{
    deleteLayerTexture(_texture);
    _textureSize = QSize();
    _pictureWidth = 0;
}
