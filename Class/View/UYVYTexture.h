#pragma once
// One OpenGL texture holding a packed UYVY picture as four-byte texels, one
// per pair of pixels (Cb, Y0, Cr, Y1), read without filtering. The texture
// storage is made again only when the picture's size changes; each new
// picture is one sub-image update of it.
#include "Platform/ZPicture.h"

#include <QByteArray>
#include <QSize>

class UYVYTexture {
public:
    UYVYTexture() = default;
    UYVYTexture(const UYVYTexture &) = delete;
    UYVYTexture &operator=(const UYVYTexture &) = delete;
    ~UYVYTexture();

    void upload(const ZPicture &picture);
    // The texels a picture takes: its rows padded to whole texels.
    static QSize textureSizeFor(const ZPicture &picture);
    void release();   // frees the texture; the context must be current

    bool hasPicture() const { return _texture != 0; }
    unsigned texture() const { return _texture; }
    QSize textureSize() const { return _textureSize; }   // texels: stride / 4 by height
    int pictureWidth() const { return _pictureWidth; }
    // The colours of the picture last uploaded.
    const PictureColors &colors() const { return _colors; }

private:
    unsigned _texture = 0;
    QSize _textureSize;
    int _pictureWidth = 0;
    PictureColors _colors;
    QByteArray _rows;   // a picture whose rows are not whole texels, padded
};
