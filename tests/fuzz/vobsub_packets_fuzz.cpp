// Reads a ".sub" program stream held in memory, after a fixed index of two
// streams, and decodes every packet of every stream.
#include "Subtitle/VobSubReader.h"

#include <cstddef>
#include <cstdint>

namespace {

// Three entries over two streams: en at 1 s and 2 s, de at 1.5 s between them, both in time and in
// file position.
const char kIndex[] = "size: 720x480\n"
                      "id: en, index: 0\n"
                      "timestamp: 00:00:01:000, filepos: 000000000\n"
                      "timestamp: 00:00:02:000, filepos: 000000800\n"
                      "id: de, index: 1\n"
                      "timestamp: 00:00:01:500, filepos: 000000400\n";

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vsub_handle handle;
    // The minus 1 leaves out the literal's terminating null byte, so the reader gets the text
    // alone.
    auto index = vsub_stream_from_memory(std::vector<uint8_t>(kIndex, kIndex + sizeof kIndex - 1));
    vsubReadIndex(handle, *index);
    auto packets = vsub_stream_from_memory(std::vector<uint8_t>(data, data + size));
    vsubReadPacketFile(handle, *packets);
    for (uint32_t i = 0; i < vsub_stream_count(handle); ++i) {
        // A decoder for each stream, so that a packet left half assembled in one cannot run into
        // the next.
        auto decoder = spuDecoderCreate(handle.palette, nullptr, 0, 720, 480);
        const uint8_t *payload = nullptr;
        int64_t pts = 0;
        int64_t length;
        // A negative length ends the stream; a length of 0 still goes to the decoder.
        while ((length = vsub_next_packet(handle, int(i), &payload, &pts)) >= 0) {
            spuDecoderAssemble(*decoder, payload, size_t(length), uint32_t(pts));
            // Advancing to the front entry's own start must take it off the queue, or this loop
            // would not end.
            while (!decoder->queue.empty())
                spuDecoderAdvance(*decoder, decoder->queue.front().startPts);
        }
    }
    return 0;
}
