#pragma once
// An image shown by a layer, kept as an OpenGL texture that is uploaded again
// only after the image changed.
#include <QImage>

class ImageTexture {
public:
    ImageTexture() = default;
    ImageTexture(const ImageTexture &) = delete;
    ImageTexture &operator=(const ImageTexture &) = delete;
    ~ImageTexture();

    void setImage(const QImage &image);
    const QImage &image() const { return _image; }

    // The texture of the current image, uploading it first when it changed;
    // 0 for no image. The context must be current.
    unsigned texture();
    void release();   // frees the texture; the context must be current

private:
    QImage _image;
    unsigned _texture = 0;
    bool _dirty = false;
};
