#pragma once
// IEC 61937 bursts: compressed AC-3 and DTS frames wrapped for a digital
// (S/PDIF, HDMI) output that carries them as 16-bit stereo samples. A burst
// is the preamble Pa Pb Pc Pd, the frame as 16-bit words in the device's
// byte order, and zero stuffing to the burst's length.
#include <cstddef>
#include <cstdint>

namespace Iec61937 {

constexpr uint16_t syncWordPa = 0xF872;
constexpr uint16_t syncWordPb = 0x4E1F;
constexpr size_t preambleBytes = 8;
// One output block: 1536 stereo 16-bit frames.
constexpr size_t blockBytes = 6144;
// An AC-3 frame (1536 samples) fills a block; a DTS type I frame (512
// samples) a third of one.
constexpr size_t ac3BurstBytes = 6144;
constexpr size_t dtsBurstBytes = 2048;
constexpr size_t maxAc3FrameBytes = ac3BurstBytes - preambleBytes;
constexpr size_t maxDtsFrameBytes = dtsBurstBytes - preambleBytes;
constexpr uint16_t dataTypeAc3 = 1;
constexpr uint16_t dataTypeDts1 = 11;

// The length of the DTS core frame at the start of `frame`, read from its
// header (16-bit streams of either byte order); 0 when the header is not
// one of those or is cut short. A DTS-HD packet is the core followed by
// its extension substream, which a DTS type I burst cannot carry.
size_t dtsCoreSize(const uint8_t *frame, size_t size);

// Each writes one burst of ac3BurstBytes / dtsBurstBytes into `burst` and
// returns its length, or returns 0 (writing nothing) for a frame that no
// burst can carry: an AC-3 frame over maxAc3FrameBytes, an empty frame, or
// a DTS frame over maxDtsFrameBytes whose core does not fit either (a
// longer DTS packet sends its core only).
size_t packAc3(const uint8_t *frame, size_t size, bool bigEndianDevice, uint8_t *burst);
size_t packDts(const uint8_t *frame, size_t size, bool bigEndianDevice, uint8_t *burst);

}
