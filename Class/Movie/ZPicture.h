#pragma once
// A decoded picture on its way to the display: packed UYVY 4:2:2 (bytes Cb,
// Y0, Cr, Y1), rows of `stride` bytes. The memory belongs to a slot of the
// video track's picture queue; while the display holds the shared pointer the
// decoder does not write into that slot again.
#include <cstdint>
#include <memory>

struct ZPicture {
    uint8_t *data = nullptr;
    int width = 0;     // pixels shown
    int height = 0;
    int stride = 0;    // bytes per row (2 x width rounded up to 32 pixels)
    double time = 0;   // presentation time in seconds, from the start of the movie
};

using ZPictureRef = std::shared_ptr<const ZPicture>;
