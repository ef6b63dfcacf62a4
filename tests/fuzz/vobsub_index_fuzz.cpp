// Reads an ".idx" text held in memory into a VobSub handle.
#include "Subtitle/VobSubReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    vsub_handle handle;
    auto source = vsub_stream_from_memory(std::vector<uint8_t>(data, data + size));
    vsubReadIndex(handle, *source);
    for (uint32_t i = 0; i < vsub_stream_count(handle); ++i)
        vsub_stream_language(handle, i);
    return 0;
}
