#include "View/UYVYTexture.h"

#include "Platform/FatalAssert.h"
#include "View/GLTexture.h"

#include <QOpenGLContext>

#include <algorithm>
#include <cstring>

UYVYTexture::~UYVYTexture()
{
    // The owner releases the texture while its context is current.
    Z_ASSERT(_texture == 0);
}

QSize UYVYTexture::textureSizeFor(int width, int height)
{
    return QSize((width + 1) / 2, height);
}

unsigned UYVYTexture::makeTexture(QSize texels)
{
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    unsigned texture = 0;
    bindLayerTexture(gl, texture);
    // Rows are interpolated by the sampler; across, the shader reads each
    // texel at its centre, where filtering takes that texel alone.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texels.width(), texels.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
    return texture;
}

void UYVYTexture::makeStorage(QSize texels)
{
    setStorage(makeTexture(texels), texels);
}

void UYVYTexture::adopt(unsigned texture, QSize texels)
{
    setStorage(texture, texels);
}

void UYVYTexture::setStorage(unsigned texture, QSize texels)
{
    deleteLayerTexture(_texture);
    _texture = texture;
    _textureSize = texels;
    _pictureWidth = 0;
    ++_generation;
}

void UYVYTexture::upload(const ZPicture &picture)
{
    // The renderer gives each picture the storage of its size.
    Z_ASSERT(_texture != 0 && textureSizeFor(picture) == _textureSize);
    QOpenGLContext *context = QOpenGLContext::currentContext();
    QOpenGLFunctions *gl = context->functions();
    const int rowBytes = _textureSize.width() * 4;
    const uint8_t *data = picture.data;
    // The engine's rows are whole texels, padded to 32 pixels: read in
    // place, a row length apart. OpenGL ES 2 has no row length.
    const bool rowLength = !context->isOpenGLES() || context->format().majorVersion() >= 3;
    const int rowTexels = picture.stride / 4;
    const bool inPlace = picture.stride % 4 == 0 && (rowTexels == _textureSize.width() || rowLength);
    if (!inPlace) {
        _rows.fill('\0', qsizetype(rowBytes) * picture.height);
        const size_t copied = size_t(std::min(rowBytes, picture.stride));
        for (int row = 0; row < picture.height; ++row)
            std::memcpy(_rows.data() + qsizetype(row) * rowBytes, picture.data + qsizetype(row) * picture.stride,
                        copied);
        data = reinterpret_cast<const uint8_t *>(_rows.constData());
    }
    const bool padded = inPlace && rowTexels != _textureSize.width();
    bindLayerTexture(gl, _texture);
    if (padded)
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, rowTexels);
    gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, _textureSize.width(), _textureSize.height(), GL_RGBA,
                        GL_UNSIGNED_BYTE, data);
    if (padded)
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    _pictureWidth = picture.width;
    _colors = picture.colors;
    ++_generation;
}

void UYVYTexture::release()
{
    setStorage(0, QSize());
}
