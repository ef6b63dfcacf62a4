#include "View/UYVYTexture.h"

#include "Platform/FatalAssert.h"
#include "View/GLTexture.h"

#include <QOpenGLContext>

#ifndef GL_RG
#define GL_RG 0x8227
#endif
#ifndef GL_RG8
#define GL_RG8 0x822B
#endif

UYVYTexture::~UYVYTexture()
{
    // The owner releases the texture while its context is current.
    Z_ASSERT(_texture == 0);
}

void UYVYTexture::upload(const ZPicture &picture)
{
    QOpenGLFunctions *gl = QOpenGLContext::currentContext()->functions();
    const QSize size(picture.stride / 2, picture.height);
    bindLayerTexture(gl, _texture);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
    if (size != _textureSize) {
        gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_RG8, size.width(), size.height(), 0, GL_RG, GL_UNSIGNED_BYTE,
                         picture.data);
        _textureSize = size;
    } else {
        gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.width(), size.height(), GL_RG, GL_UNSIGNED_BYTE,
                            picture.data);
    }
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    _pictureWidth = picture.width;
}

void UYVYTexture::release()
{
    deleteLayerTexture(_texture);
    _textureSize = QSize();
    _pictureWidth = 0;
}
