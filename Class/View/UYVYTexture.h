#pragma once
// One OpenGL texture holding a packed UYVY picture as four-byte texels, one
// per pair of pixels (Cb, Y0, Cr, Y1), filtered linearly (the shader reads
// each texel at its centre across, so that only rows are interpolated). Its
// storage has one size of picture; each new picture of that size is one
// sub-image update of it, read straight from the picture's rows.
#include "Platform/ZPicture.h"

#include <QByteArray>
#include <QSize>

#include <cstdint>

class UYVYTexture {
public:
    UYVYTexture() = default;
    UYVYTexture(const UYVYTexture &) = delete;
    UYVYTexture &operator=(const UYVYTexture &) = delete;
    ~UYVYTexture();

    // The texels a picture takes: a pair of pixels each, by its rows.
    static QSize textureSizeFor(int width, int height);
    static QSize textureSizeFor(const ZPicture &picture) { return textureSizeFor(picture.width, picture.height); }

    // A new texture of the size in the current context, filtered linearly,
    // edges clamped: the driver makes and clears its memory, which for a
    // large picture is slow.
    static unsigned makeTexture(QSize texels);

    // Makes storage of the size here, freeing what the texture had.
    void makeStorage(QSize texels);
    // Takes a texture of the size made by makeTexture in the same context
    // (on the thread it was lent to), freeing what the texture had.
    void adopt(unsigned texture, QSize texels);
    // The picture's size must be the storage's.
    void upload(const ZPicture &picture);
    void release();   // frees the texture; the context must be current

    bool hasStorage() const { return _texture != 0; }
    // Holds a picture uploaded since its storage was made.
    bool hasPicture() const { return _pictureWidth > 0; }
    // Changes at each upload and whenever the storage changes: whoever
    // uploaded knows by it whether its picture is still there.
    uint64_t generation() const { return _generation; }
    unsigned texture() const { return _texture; }
    QSize textureSize() const { return _textureSize; }   // texels
    int pictureWidth() const { return _pictureWidth; }
    // The colours of the picture last uploaded.
    const PictureColors &colors() const { return _colors; }

private:
    void setStorage(unsigned texture, QSize texels);

    unsigned _texture = 0;
    QSize _textureSize;
    int _pictureWidth = 0;
    uint64_t _generation = 0;
    PictureColors _colors;
    QByteArray _rows;   // a picture whose rows are not whole texels, padded
};
