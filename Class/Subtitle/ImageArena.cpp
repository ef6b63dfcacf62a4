#include "Subtitle/ImageArena.h"

#include <cstdlib>
#include <sys/mman.h>

struct ImageArena::Block {
    uchar *data = nullptr;
    ~Block() { std::free(data); }
};

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kImageAlignment = 64;

void releaseHold(void *hold)
{
    delete static_cast<std::shared_ptr<void> *>(hold);
}

}

QImage ImageArena::image(int width, int height, QImage::Format format)
{
    const int bytesPerLine = ((width * QImage::toPixelFormat(format).bitsPerPixel() + 31) / 32) * 4;
    const size_t bytes = (size_t(bytesPerLine) * size_t(height) + kImageAlignment - 1) & ~(kImageAlignment - 1);
    if (bytes == 0 || bytes > kBlockSize)
        return QImage(width, height, format);
    if (!_block || _used + bytes > kBlockSize) {
        auto block = std::make_shared<Block>();
        block->data = static_cast<uchar *>(std::aligned_alloc(kHugePage, kBlockSize));
        if (!block->data)
            return QImage(width, height, format);
        madvise(block->data, kBlockSize, MADV_HUGEPAGE);
        _block = std::move(block);
        _used = 0;
    }
    uchar *data = _block->data + _used;
    _used += bytes;
    // Each image holds its block until the image itself is freed.
    auto *hold = new std::shared_ptr<void>(_block);
    return QImage(data, width, height, bytesPerLine, format, releaseHold, hold);
}
