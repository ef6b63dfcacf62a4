/*
 * Opens a subtitle set by filling one handle in steps: frame size and palette from the ".ifo",
 * then the index, then the payloads of the packet file. The order matters, because the decoder is
 * built from the palette and frame size gathered by then, and the packet file is matched against
 * the packets the handle already holds. Afterwards a caller walks a stream through its read
 * position, which each fetch advances and a rewind sets back to zero.
 */
#include "Subtitle/VobSubReader.h"

#include "Subtitle/RarArchive.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace {

constexpr size_t kSectorSize = 2048;
constexpr size_t kPaletteBytes = 64;

uint32_t be32(const uint8_t *p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}

// A failure at the first sector leaves the outputs untouched; a later one leaves the size (and
// language) set but the palette unwritten.
int vsub_read_ifo(vsub_handle *handle, const std::string &path, uint32_t palette[16], uint32_t *width,
                  uint32_t *height, int streamNumber, std::string *language)
{
    std::unique_ptr<vsub_source> source = vsub_stream_open(path);
    if (!source)
        return -1;
    uint8_t sector[kSectorSize];
    if (!vsub_stream_read(sector, kSectorSize, *source) || std::memcmp(sector, "DVDVIDEO-VTS", 12) != 0
        || sector[12] != 0)
        return -1;
    const uint8_t *video = sector + 0x200;
    *height = (video[0] & 0x30) ? 576 : 480;
    switch ((video[1] >> 2) & 3) {
    case 0:
        *width = 720;
        break;
    case 1:
        *width = 704;
        break;
    case 2:
        *width = 352;
        break;
    // The last code halves the height as well: 576 becomes 288, 480 becomes 240.
    default:
        *width = 352;
        *height /= 2;
        break;
    }
    if (streamNumber >= 0 && streamNumber < int(kVobSubMaxStreams) && language) {
        // The entries are 6 bytes apart, so stream 2 is read at 0x258 + 12. A zero byte ends the
        // code early.
        const char *code = reinterpret_cast<const char *>(sector + 0x258 + 6 * streamNumber);
        language->assign(code, strnlen(code, 2));
    }
    // The next read reuses the sector buffer, so everything needed from the first sector has to be
    // taken before it.
    const uint64_t paletteSector = be32(sector + 0xCC);
    if (vsub_stream_seek(*source, int64_t(paletteSector * kSectorSize), SEEK_SET) != 0
        || !vsub_stream_read(sector, kSectorSize, *source))
        return -1;
    // The table's position comes from the file: it must lie inside the sector.
    const uint64_t at = uint64_t(be32(sector + 12)) + 0xA4;
    // The sum is made in 64 bits and cannot wrap; the last position accepted is 1984.
    if (at + kPaletteBytes > kSectorSize)
        return -1;
    for (int i = 0; i < 16; ++i)
        palette[i] = be32(sector + at + 4 * size_t(i));
    if (handle)
        handle->havePalette = 1;
    return 0;
}

std::unique_ptr<vsub_handle> vsub_open(const std::string &base, const char *ifoPath, int lenient,
                                       std::unique_ptr<spudec> *decoder, std::string *error)
{
    auto handle = std::make_unique<vsub_handle>();
    // The result is ignored, so a set without a usable ".ifo" still opens.
    vsub_read_ifo(handle.get(), ifoPath ? std::string(ifoPath) : base + ".ifo", handle->palette, &handle->width,
                  &handle->height, -1, nullptr);

    bool tooLarge = false;
    if (std::unique_ptr<vsub_source> index = vsub_stream_open(base + ".idx", kVobSubMaxIndexSize, &tooLarge)) {
        vsubReadIndex(*handle, *index);
    } else if (tooLarge) {
        if (error)
            *error = "index larger than " + std::to_string(kVobSubMaxIndexSize >> 20) + " MB";
        return nullptr;
    } else if (!lenient) {
        return nullptr;
    }

    if (handle->custom == 0 && handle->havePalette != 1)
        handle->custom = 1;
    if (decoder && handle->width && handle->height)
        *decoder = spuDecoderCreate(handle->palette, handle->customColours, handle->custom, handle->width,
                                    handle->height);

    // The limit here does not bind a file on disk, so tooLarge can only mean an archive entry.
    // That fails the open even when lenient.
    std::unique_ptr<vsub_source> packets = vsub_stream_open(base + ".sub", UINT64_MAX, &tooLarge);
    if (!packets && tooLarge) {
        if (error)
            *error = "packet file in its archive larger than " + std::to_string(kRarMaxEntrySize >> 20) + " MB";
        return nullptr;
    }
    if (!packets) {
        std::cerr << "fopen Vobsub file failed: " << std::strerror(errno) << '\n';
        if (!lenient)
            return nullptr;
        return handle;
    }
    vsubReadPacketFile(*handle, *packets);
    return handle;
}

uint32_t vsub_stream_count(const vsub_handle &handle)
{
    return uint32_t(handle.streams.size());
}

const char *vsub_stream_language(const vsub_handle &handle, uint32_t i)
{
    if (i >= handle.streams.size() || !handle.streams[i].language)
        return nullptr;
    return handle.streams[i].language->c_str();
}

void vsub_rewind_stream(vsub_handle &handle, uint32_t i)
{
    if (i < handle.streams.size())
        handle.streams[i].readPosition = 0;
}

int64_t vsub_next_packet(vsub_handle &handle, int i, const uint8_t **data, int64_t *pts)
{
    if (i < 0 || size_t(i) >= handle.streams.size())
        return -1;
    vsub_stream &stream = handle.streams[size_t(i)];
    if (stream.readPosition >= stream.packets.size())
        return -1;
    // The data stays owned by the handle. A packet without payload returns 0, so a reading loop
    // must stop on a negative value, not on zero.
    const vsub_packet &packet = stream.packets[stream.readPosition++];
    *data = packet.data.data();
    *pts = packet.pts;
    return int64_t(packet.data.size());
}
