// A compressed frame read from a movie, wrapped into AC-3 and DTS bursts for
// both byte orders: the first byte chooses the device's byte order.
#include "Movie/Iec61937Burst.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const bool bigEndian = data[0] & 1;
    ++data, --size;
    std::vector<uint8_t> burst(Iec61937::ac3BurstBytes);
    const size_t ac3 = Iec61937::packAc3(data, size, bigEndian, burst.data());
    if (ac3 != 0 && ac3 != Iec61937::ac3BurstBytes)
        std::abort();
    std::vector<uint8_t> dts(Iec61937::dtsBurstBytes);
    const size_t written = Iec61937::packDts(data, size, bigEndian, dts.data());
    if (written != 0 && written != Iec61937::dtsBurstBytes)
        std::abort();
    Iec61937::dtsCoreSize(data, size);
    return 0;
}
