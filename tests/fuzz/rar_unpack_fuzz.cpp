// Runs the RAR 1.5 and 2.0 decompressions over packed data that no archive
// header vouches for: the first byte chooses the method, the next two give
// the unpacked size; the data is decoded as one entry, then again as the
// next entry of a solid stream.
#include "Subtitle/Rar15Unpack.h"
#include "Subtitle/Rar20Unpack.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

template <typename Unpack>
void unpackTwice(const uint8_t *packed, size_t size, uint64_t unpackedSize)
{
    auto unpack = std::make_unique<Unpack>();
    std::vector<uint8_t> output;
    if (unpack->unpack(packed, size, unpackedSize, false, &output))
        unpack->unpack(packed, size, unpackedSize, true, &output);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const uint64_t unpackedSize = uint64_t(data[1]) | uint64_t(data[2]) << 8;
    if (data[0] & 1)
        unpackTwice<Rar15Unpack>(data + 3, size - 3, unpackedSize);
    else
        unpackTwice<Rar20Unpack>(data + 3, size - 3, unpackedSize);
    return 0;
}
