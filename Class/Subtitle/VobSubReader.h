#pragma once
// Reads a VobSub set: the palette and frame size (from the ".ifo" and the
// ".idx"), the language streams of the index and, per stream, the
// sub-picture packets of the ".sub" program stream with their times.
// Each file comes from disk or from the RAR archive of the same base name.
// After opening, each stream is read by one thread at a time.
#include "Subtitle/SpuDecoder.h"
#include "Subtitle/VobSubSource.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int64_t kVobSubNoTime = -1;
inline constexpr uint32_t kVobSubMaxStreams = 32; // DVD sub-picture streams 0-31
// An index is a few hundred kilobytes; a larger one is refused unread.
inline constexpr uint64_t kVobSubMaxIndexSize = uint64_t(16) << 20;

struct vsub_packet {
    int64_t pts = 0;             // 90 kHz ticks; -1 when the index time was negative
    uint64_t filePosition = 0;   // offset of the pack where the packet begins
    bool fromIndex = false;      // made by a "timestamp:" line
    std::vector<uint8_t> data;   // the payload; empty while none is attached
};

struct vsub_stream {
    std::optional<std::string> language; // none for a stream known only from the packet file
    std::vector<vsub_packet> packets;    // in index order
    uint32_t readPosition = 0;
};

struct vsub_handle {
    uint32_t palette[16] = {};       // 0x00YYUUVV
    uint32_t customColours[4] = {};  // 0xRRGGBB as written
    int32_t delay = 0;               // milliseconds added to later index times
    uint32_t custom = 0;
    uint32_t havePalette = 0;
    uint32_t width = 0, height = 0;
    uint32_t originX = 0, originY = 0;
    int32_t forced = 0;
    std::vector<vsub_stream> streams; // by stream number
    int32_t currentStream = 0;
};

// Opens base + ".idx", ".sub" and (unless ifoPath is given) ".ifo". With
// lenient 0 a missing index or packet file fails the open; an index larger
// than kVobSubMaxIndexSize always does, with *error (when given) saying
// why. When decoder is given and the frame size is known, a sub-picture
// decoder for the set's palette is made there. The packet file is read
// pack by pack, never whole, and only its payloads are kept.
std::unique_ptr<vsub_handle> vsub_open(const std::string &base, const char *ifoPath, int lenient,
                                       std::unique_ptr<spudec> *decoder, std::string *error = nullptr);
uint32_t vsub_stream_count(const vsub_handle &handle);
const char *vsub_stream_language(const vsub_handle &handle, uint32_t i);
void vsub_rewind_stream(vsub_handle &handle, uint32_t i);
// The size of stream i's next packet (0 for one without payload) with its
// data and pts, or -1 when i is not a stream or the stream is exhausted.
int64_t vsub_next_packet(vsub_handle &handle, int i, const uint8_t **data, int64_t *pts);
// Reads the frame size, the palette and optionally a stream's language from
// a DVD video title set information file; 0 on success, -1 on failure.
int vsub_read_ifo(vsub_handle *handle, const std::string &path, uint32_t palette[16], uint32_t *width,
                  uint32_t *height, int streamNumber, std::string *language);

// The pieces of the open, usable on their own (the readers' fuzz targets).
// One index line: 0 when understood, negative when it ends the index.
int vsubParseIndexLine(vsub_handle &handle, std::string_view line);
void vsubReadIndex(vsub_handle &handle, vsub_source &source);
void vsubReadPacketFile(vsub_handle &handle, vsub_source &source);
