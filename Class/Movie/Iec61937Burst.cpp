#include "Movie/Iec61937Burst.h"

#include <cstring>

namespace Iec61937 {
namespace {

void putWord(uint8_t *out, uint16_t word, bool bigEndian)
{
    out[bigEndian ? 0 : 1] = uint8_t(word >> 8);
    out[bigEndian ? 1 : 0] = uint8_t(word & 0xFF);
}

// The frame as 16-bit words, swapped or not; an odd last byte is the first
// byte of a word whose second is zero.
void putPayload(uint8_t *out, const uint8_t *frame, size_t size, bool swap)
{
    if (!swap) {
        std::memcpy(out, frame, size);
        if (size & 1)
            out[size] = 0;
        return;
    }
    size_t i = 0;
    for (; i + 1 < size; i += 2) {
        out[i] = frame[i + 1];
        out[i + 1] = frame[i];
    }
    if (i < size) {
        out[i] = 0;
        out[i + 1] = frame[i];
    }
}

size_t putBurst(uint8_t *burst, size_t burstBytes, uint16_t dataType, const uint8_t *frame, size_t size,
                bool swap, bool bigEndianDevice)
{
    putWord(burst, syncWordPa, bigEndianDevice);
    putWord(burst + 2, syncWordPb, bigEndianDevice);
    putWord(burst + 4, dataType, bigEndianDevice);
    putWord(burst + 6, uint16_t(size * 8), bigEndianDevice);
    putPayload(burst + preambleBytes, frame, size, swap);
    const size_t used = preambleBytes + size + (size & 1);
    std::memset(burst + used, 0, burstBytes - used);
    return burstBytes;
}

enum class DtsOrder { Big, Little, Unknown };

DtsOrder dtsOrder(const uint8_t *frame)
{
    switch (frame[0]) {
    case 0x7F:
    case 0x1F:
        return DtsOrder::Big;
    case 0xFE:
    case 0xFF:
        return DtsOrder::Little;
    default:
        return DtsOrder::Unknown;
    }
}

}

size_t dtsCoreSize(const uint8_t *frame, size_t size)
{
    if (size < 10)
        return 0;
    // The 16-bit header, in big-endian order: sync 7FFE8001, then frame
    // type (1 bit), deficit samples (5), CRC flag (1), blocks (7) and the
    // frame size minus one (14).
    uint8_t header[10];
    if (frame[0] == 0x7F && frame[1] == 0xFE && frame[2] == 0x80 && frame[3] == 0x01) {
        std::memcpy(header, frame, sizeof header);
    } else if (frame[0] == 0xFE && frame[1] == 0x7F && frame[2] == 0x01 && frame[3] == 0x80) {
        for (size_t i = 0; i < sizeof header; i += 2) {
            header[i] = frame[i + 1];
            header[i + 1] = frame[i];
        }
    } else {
        return 0;
    }
    const uint32_t bits = uint32_t(header[5]) << 16 | uint32_t(header[6]) << 8 | header[7];
    return ((bits >> 4) & 0x3FFF) + 1;
}

size_t packAc3(const uint8_t *frame, size_t size, bool bigEndianDevice, uint8_t *burst)
{
    if (size == 0 || size > maxAc3FrameBytes)
        return 0;
    // Bitstream mode: the low three bits of the frame's sixth byte.
    const uint16_t mode = size > 5 ? frame[5] & 7 : 0;
    // AC-3 is a big-endian stream.
    return putBurst(burst, ac3BurstBytes, uint16_t(dataTypeAc3 | mode << 8), frame, size, !bigEndianDevice,
                    bigEndianDevice);
}

size_t packDts(const uint8_t *frame, size_t size, bool bigEndianDevice, uint8_t *burst)
{
    if (size == 0)
        return 0;
    if (size > maxDtsFrameBytes) {
        const size_t core = dtsCoreSize(frame, size);
        if (core == 0 || core > size || core > maxDtsFrameBytes)
            return 0;
        size = core;
    }
    const DtsOrder order = dtsOrder(frame);
    const bool swap = order != DtsOrder::Unknown && (order == DtsOrder::Big) != bigEndianDevice;
    return putBurst(burst, dtsBurstBytes, dataTypeDts1, frame, size, swap, bigEndianDevice);
}

}
