// Feeds the sub-picture decoder fragments: each is a 16-bit big-endian length
// and that many bytes; every fragment is assembled, then the queue is
// advanced and the picture turned into an image.
#include "Subtitle/SpuDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    uint32_t palette[16];
    for (uint32_t i = 0; i < 16; ++i)
        palette[i] = i * 0x00111111u;
    auto decoder = spuDecoderCreate(palette, nullptr, size > 0 && (data[0] & 1), 720, 576);
    uint32_t pts = 0;
    size_t at = 0;
    while (size - at >= 2) {
        const size_t length = std::min<size_t>(size_t(data[at]) << 8 | data[at + 1], size - at - 2);
        spuDecoderAssemble(*decoder, data + at + 2, length, pts);
        at += 2 + length;
        while (!decoder->queue.empty()) {
            spuDecoderAdvance(*decoder, decoder->queue.front().startPts);
            if (spuDecoderChanged(*decoder))
                spuDecoderImage(*decoder);
            decoder->changed = 0;
        }
        pts += 9000;
    }
    spuDecoderReset(*decoder);
    return 0;
}
