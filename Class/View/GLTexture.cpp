/*
 * Makes a layer's texture at its first binding and frees it again; the caller's id, 0 for none, is
 * the only state.
 */
#include "View/GLTexture.h"

#include <QOpenGLContext>

void bindLayerTexture(QOpenGLFunctions *gl, unsigned &texture)
{
    if (texture != 0) {
        gl->glBindTexture(GL_TEXTURE_2D, texture);
        return;
    }
    gl->glGenTextures(1, &texture);
    gl->glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter reads mipmaps; none are made here, and the texture would be
    // incomplete without this.
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void deleteLayerTexture(unsigned &texture)
{
    if (texture != 0)
        QOpenGLContext::currentContext()->functions()->glDeleteTextures(1, &texture);
    texture = 0;
}
