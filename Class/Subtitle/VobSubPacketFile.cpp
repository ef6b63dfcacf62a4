// The ".sub" of a VobSub set: an MPEG program stream whose private stream 1
// packets carry the sub-picture fragments of streams 0-31.
#include "Subtitle/VobSubReader.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kEndCode = 0xB9;
constexpr int kPackHeader = 0xBA;
constexpr int kPrivateStream1 = 0xBD;
constexpr int kPaddingStream = 0xBE;
// Packs follow one another; this much without a start code is no program
// stream (a damaged or padded-out file): the pass goes on at the next pack
// the index names, or ends.
constexpr int kMaxResync = 64 * 1024;

enum class PackRead { More, End, Lost };

struct PassState {
    int64_t pts = 0;
    int64_t timeOffset = 0;
    int substream = -1;
    std::vector<uint8_t> payload;
    // By stream: the index entries passed and the packets added after them,
    // in order; the entries not reached yet stay in the stream from its read
    // position on. Built apart, so that adding a packet never moves the
    // entries after it.
    std::vector<std::vector<vsub_packet>> passed;
};

bool readBe16(vsub_source &source, uint32_t &value)
{
    uint8_t bytes[2];
    if (!vsub_stream_read(bytes, 2, source))
        return false;
    value = uint32_t(bytes[0]) << 8 | bytes[1];
    return true;
}

// The 33-bit PTS of a PES header, cut to its low 32 bits; 0 when the marker
// bits are wrong.
int64_t ptsOf(const uint8_t b[5])
{
    if ((b[0] & 0xF1) != 0x21 || !(b[2] & 1) || !(b[4] & 1))
        return 0;
    const uint32_t pts = uint32_t((b[0] >> 1) & 3) << 30 | uint32_t(b[1]) << 22 | uint32_t(b[2] >> 1) << 15
                         | uint32_t(b[3]) << 7 | uint32_t(b[4] >> 1);
    return pts;
}

// Reads one private stream 1 packet; false ends the pass.
bool readPrivateStream(vsub_source &source, PassState &state)
{
    uint32_t length = 0;
    if (!readBe16(source, length))
        return false;
    const int64_t start = vsub_stream_tell(source);
    const int64_t end = start + length;
    int c = vsub_stream_getc(source);
    if ((c & 0xC0) == 0x40) {
        vsub_stream_getc(source);
        c = vsub_stream_getc(source);
    }
    if (c < 0)
        return false;
    // MPEG-1 timestamps and headers without the MPEG-2 layout carry nothing
    // for us: the packet is skipped.
    if ((c & 0xF0) == 0x20 || (c & 0xF0) == 0x30 || (c & 0xC0) != 0x80)
        return vsub_stream_seek(source, end, SEEK_SET) == 0;
    const int flags = vsub_stream_getc(source);
    const int headerLength = vsub_stream_getc(source);
    if (flags < 0 || headerLength < 0)
        return false;
    const int64_t headerStart = vsub_stream_tell(source);
    if (end < headerStart + headerLength)
        return false;
    if ((flags & 0xC0) == 0x80) {
        uint8_t b[5];
        if (!vsub_stream_read(b, 5, source))
            return false;
        state.pts = ptsOf(b);
    }
    if (vsub_stream_seek(source, headerStart + headerLength, SEEK_SET) != 0)
        return false;
    const int id = vsub_stream_getc(source);
    if (id < 0)
        return false;
    state.substream = id;
    const int64_t size = end - vsub_stream_tell(source);
    if (size <= 0)
        return true;
    state.payload.resize(size_t(size));
    if (vsub_stream_read(state.payload.data(), size_t(size), source))
        return true;
    state.payload.clear();
    return false;
}

// Reads the pack at the current position; false ends the pass, and lost
// tells that no start code came soon enough.
bool readPack(vsub_source &source, PassState &state, bool &lost)
{
    uint8_t code[4];
    if (!vsub_stream_read(code, 4, source))
        return false;
    for (int skipped = 0; code[0] != 0 || code[1] != 0 || code[2] != 1; ++skipped) {
        const int next = vsub_stream_getc(source);
        if (next < 0)
            return false;
        if (skipped == kMaxResync) {
            lost = true;
            return false;
        }
        code[0] = code[1];
        code[1] = code[2];
        code[2] = code[3];
        code[3] = uint8_t(next);
    }
    const int startCode = code[3];
    if (startCode == kEndCode)
        return true;
    if (startCode == kPackHeader) {
        const int b = vsub_stream_getc(source);
        if (b >= 0 && (b & 0xC0) == 0x40)
            return vsub_stream_seek(source, 9, SEEK_CUR) == 0;
        if (b >= 0 && (b & 0xF0) == 0x20)
            return vsub_stream_seek(source, 7, SEEK_CUR) == 0;
        return false;
    }
    if (startCode == kPrivateStream1)
        return readPrivateStream(source, state);
    if (startCode == kPaddingStream || (startCode >= 0xC0 && startCode <= 0xEF)) {
        uint32_t length = 0;
        return readBe16(source, length) && vsub_stream_seek(source, length, SEEK_CUR) == 0;
    }
    return false;
}

// Gives the payload of the pack at packPosition to its stream: to the index
// entry at or before that position, or to a packet of its own after it.
void attachPayload(vsub_handle &handle, PassState &state, uint64_t packPosition)
{
    const uint32_t n = uint32_t(state.substream) & 0x1F;
    if (handle.streams.size() <= n)
        handle.streams.resize(n + 1);
    if (state.passed.size() <= n)
        state.passed.resize(n + 1);
    vsub_stream &stream = handle.streams[n];
    std::vector<vsub_packet> &passed = state.passed[n];
    if (passed.empty()) {
        if (stream.packets.empty())
            stream.packets.emplace_back();
        passed.push_back(std::move(stream.packets[0]));
        stream.readPosition = 1;
    }
    while (stream.readPosition < stream.packets.size()
           && stream.packets[stream.readPosition].filePosition <= packPosition)
        passed.push_back(std::move(stream.packets[stream.readPosition++]));
    int64_t time;
    if (!passed.back().data.empty()) {
        vsub_packet packet;
        packet.filePosition = passed.back().filePosition;
        time = state.pts + state.timeOffset;
        packet.pts = time;
        passed.push_back(std::move(packet));
    } else {
        time = passed.back().pts;
    }
    if (time == kVobSubNoTime)
        return;
    vsub_packet &packet = passed.back();
    const size_t count = passed.size() + stream.packets.size() - stream.readPosition;
    // A stream without index entries is timed by the packet file's own PTS.
    if (!packet.fromIndex && count < 2)
        packet.pts = state.pts;
    else
        state.timeOffset = time - state.pts;
    packet.data = std::move(state.payload);
    state.payload = {};
}

}

void vsubReadPacketFile(vsub_handle &handle, vsub_source &source)
{
    std::vector<uint64_t> named;
    for (const vsub_stream &stream : handle.streams)
        for (const vsub_packet &packet : stream.packets)
            named.push_back(packet.filePosition);
    std::sort(named.begin(), named.end());
    PassState state;
    while (!vsub_stream_at_end(source)) {
        const int64_t packPosition = vsub_stream_tell(source);
        state.substream = -1;
        state.payload.clear();
        bool lost = false;
        const bool more = readPack(source, state, lost);
        if (!state.payload.empty() && (state.substream & 0xE0) == 0x20)
            attachPayload(handle, state, uint64_t(packPosition));
        if (more)
            continue;
        const auto next = std::upper_bound(named.begin(), named.end(), uint64_t(vsub_stream_tell(source)));
        if (!lost || next == named.end() || vsub_stream_seek(source, int64_t(*next), SEEK_SET) != 0)
            break;
    }
    for (size_t n = 0; n < handle.streams.size(); ++n) {
        vsub_stream &stream = handle.streams[n];
        if (n < state.passed.size() && !state.passed[n].empty()) {
            std::vector<vsub_packet> &passed = state.passed[n];
            std::move(stream.packets.begin() + stream.readPosition, stream.packets.end(), std::back_inserter(passed));
            stream.packets = std::move(passed);
        }
        stream.readPosition = 0;
    }
    handle.currentStream = -1;
}
