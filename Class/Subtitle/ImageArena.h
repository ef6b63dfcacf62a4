#pragma once
// Memory for many small images that live as long as their track: taken from
// large blocks that the kernel may back with huge pages, so that filling a
// track does not fault once per 4 KiB page. A block is freed when the last
// image in it goes. One arena is used by one thread at a time.
#include <QImage>
#include <memory>

class ImageArena {
public:
    // An uninitialised image of the size and format; a plain QImage when the
    // image is larger than a block or a block cannot be had.
    QImage image(int width, int height, QImage::Format format);

    static constexpr size_t kBlockSize = size_t(16) << 20;

private:
    struct Block;
    std::shared_ptr<Block> _block;
    size_t _used = 0;
};
