#include "Subtitle/SpuDecoder.h"

#include "Subtitle/ImageArena.h"

#include <algorithm>
#include <cstring>

namespace {

uint32_t be16(const uint8_t *p)
{
    return uint32_t(p[0]) << 8 | p[1];
}

void setNibbles(uint32_t out[4], uint8_t first, uint8_t second)
{
    out[0] = first >> 4;
    out[1] = first & 0x0F;
    out[2] = second >> 4;
    out[3] = second & 0x0F;
}

// The state of the control commands while the sequences of one unit are read.
struct ControlState {
    uint32_t palette[4] = {};
    uint32_t alpha[4] = {};
    uint32_t currentNibble[2] = {};
    uint32_t startColumn = 0, endColumn = 0, startRow = 0, endRow = 0;
    uint32_t startTime = 0;
    bool started = false;
    bool stopped = false;
    uint32_t stopTime = 0;
};

// Applies the commands of the sequence whose commands begin at offset; never
// reads past the end of the unit.
void applyCommands(ControlState &state, const uint8_t *unit, uint32_t size, uint32_t offset, uint32_t time)
{
    while (offset < size) {
        const uint8_t command = unit[offset++];
        const auto has = [&](uint32_t count) { return size - offset >= count; };
        switch (command) {
        case 0x00:
        case 0x01:
            state.startTime = time;
            state.started = true;
            state.stopped = false;
            break;
        case 0x02:
            state.stopTime = time;
            state.stopped = true;
            break;
        case 0x03:
            if (!has(2))
                return;
            setNibbles(state.palette, unit[offset], unit[offset + 1]);
            offset += 2;
            break;
        case 0x04:
            if (!has(2))
                return;
            setNibbles(state.alpha, unit[offset], unit[offset + 1]);
            offset += 2;
            break;
        case 0x05: {
            if (!has(6))
                return;
            const uint8_t *b = unit + offset;
            state.startColumn = uint32_t(b[0]) * 16 + (b[1] >> 4);
            state.endColumn = uint32_t(b[1] & 0x0F) * 256 + b[2];
            state.startRow = uint32_t(b[3]) * 16 + (b[4] >> 4);
            state.endRow = uint32_t(b[4] & 0x0F) * 256 + b[5];
            offset += 6;
            break;
        }
        case 0x06:
            if (!has(4))
                return;
            state.currentNibble[0] = be16(unit + offset) * 2;
            state.currentNibble[1] = be16(unit + offset + 2) * 2;
            offset += 4;
            break;
        default:
            return;
        }
    }
}

void queuePacket(spudec &decoder, const std::shared_ptr<const std::vector<uint8_t>> &unit,
                 const ControlState &state, uint32_t controlStart, uint32_t endPts)
{
    _spudec_packet_t packet;
    packet.data = unit;
    packet.unit = decoder.unitCount;
    std::copy(std::begin(state.palette), std::end(state.palette), packet.palette);
    std::copy(std::begin(state.alpha), std::end(state.alpha), packet.alpha);
    packet.controlStart = controlStart;
    packet.currentNibble[0] = state.currentNibble[0];
    packet.currentNibble[1] = state.currentNibble[1];
    packet.startColumn = state.startColumn;
    packet.endColumn = state.endColumn;
    packet.startRow = state.startRow;
    packet.endRow = state.endRow;
    packet.width = state.endColumn >= state.startColumn ? state.endColumn - state.startColumn + 1 : 0;
    // Both coordinates are inclusive: the last row is part of the picture.
    packet.height = state.endRow >= state.startRow ? state.endRow - state.startRow + 1 : 0;
    packet.stride = (packet.width + 7) & ~7u;
    packet.startPts = state.startTime;
    packet.endPts = endPts;
    decoder.queue.push_back(std::move(packet));
}

// Reads the control sequences of the assembled unit, from the first one at
// controlStart until the sequence that points to itself.
void readControlSequences(spudec &decoder, uint32_t controlStart)
{
    const uint8_t *unit = decoder.assembly.data();
    const uint32_t size = decoder.declaredSize;
    const auto copy = std::make_shared<const std::vector<uint8_t>>(unit, unit + size);
    ++decoder.unitCount;
    ControlState state;
    std::copy(std::begin(decoder.palette), std::end(decoder.palette), state.palette);
    std::copy(std::begin(decoder.alpha), std::end(decoder.alpha), state.alpha);
    uint32_t offset = controlStart;
    for (;;) {
        const uint32_t time = decoder.assemblyPts + be16(unit + offset) * 1024;
        const uint32_t next = be16(unit + offset + 2);
        applyCommands(state, unit, size, offset + 4, time);
        const bool last = next == offset;
        if (state.started) {
            if (state.stopped) {
                queuePacket(decoder, copy, state, controlStart, state.stopTime);
            } else if (!last) {
                // Shown until the next sequence, which starts the packets made after it.
                const uint32_t nextTime = decoder.assemblyPts + be16(unit + next) * 1024;
                queuePacket(decoder, copy, state, controlStart, nextTime - 1);
                state.startTime = nextTime;
            } else {
                queuePacket(decoder, copy, state, controlStart, kSpuNoEnd);
            }
        }
        if (last)
            break;
        offset = next;
    }
    std::copy(std::begin(state.palette), std::end(state.palette), decoder.palette);
    std::copy(std::begin(state.alpha), std::end(state.alpha), decoder.alpha);
}

// Walks the chain of control sequences of a complete unit; reads them when
// the chain ends at a sequence that points to itself, drops the unit when an
// offset goes backwards or beyond the unit.
void processUnit(spudec &decoder)
{
    const uint32_t size = decoder.declaredSize;
    const uint8_t *unit = decoder.assembly.data();
    uint32_t x = 0;
    while (size >= 4 && x <= size - 4) {
        const uint32_t y = be16(unit + x + 2);
        if (x >= 4 && y == x) {
            readControlSequences(decoder, be16(unit + 2));
            return;
        }
        if (y <= x || y >= size)
            return;
        x = y;
    }
}

// Index of the first non-zero byte, or size when all are zero; eight bytes
// at a time, since most of a subtitle picture is transparent.
size_t firstNonZero(const uint8_t *bytes, size_t size)
{
    size_t i = 0;
    for (uint64_t word; i + 8 <= size; i += 8) {
        std::memcpy(&word, bytes + i, 8);
        if (word)
            break;
    }
    while (i < size && !bytes[i])
        ++i;
    return i;
}

// Index of the last non-zero byte, or size when all are zero.
size_t lastNonZero(const uint8_t *bytes, size_t size)
{
    size_t i = size;
    for (uint64_t word; i >= 8; i -= 8) {
        std::memcpy(&word, bytes + i - 8, 8);
        if (word)
            break;
    }
    while (i > 0 && !bytes[i - 1])
        --i;
    return i ? i - 1 : size;
}

// Run-length decodes both fields of the packet into the decoder's planes,
// lines alternating between the even and the odd field.
void decodeRuns(spudec &decoder, _spudec_packet_t &packet, const uint8_t grey[4], const uint8_t alpha[4])
{
    uint8_t *image = decoder.planes.data();
    uint8_t *alphaImage = image + decoder.imageSize;
    const uint32_t width = decoder.width;
    // The coded lines end where the control sequences begin: nibbles beyond
    // read as 0.
    const uint8_t *coded = packet.data->data();
    const uint32_t codedNibbles = packet.controlStart * 2;
    const auto nextNibble = [coded, codedNibbles](uint32_t &counter) -> uint32_t {
        if (counter >= codedNibbles)
            return 0;
        const uint8_t byte = coded[counter / 2];
        return (counter++ & 1) ? byte & 0x0F : byte >> 4;
    };
    // Even lines run up to where the odd lines begin, odd lines up to the
    // control sequences.
    const uint32_t fieldEnd[2] = {packet.currentNibble[1], codedNibbles};
    uint32_t x = 0;
    uint32_t y = 0;
    while (y < decoder.height && packet.currentNibble[packet.field] < fieldEnd[packet.field]) {
        uint32_t &counter = packet.currentNibble[packet.field];
        uint32_t code = nextNibble(counter);
        if (code < 0x4) {
            code = code << 4 | nextNibble(counter);
            if (code < 0x10) {
                code = code << 4 | nextNibble(counter);
                if (code < 0x40) {
                    code = code << 4 | nextNibble(counter);
                    if (code < 0x4)
                        code += (width - x) << 2;
                }
            }
        }
        const uint32_t colour = 3 - (code & 3);
        uint32_t length = code >> 2;
        if (length == 0 || length > width - x)
            length = width - x;
        const size_t at = size_t(y) * decoder.stride + x;
        std::memset(image + at, grey[colour], length);
        std::memset(alphaImage + at, alpha[colour], length);
        x += length;
        if (x >= width) {
            counter += counter & 1;
            packet.field ^= 1;
            x = 0;
            ++y;
        }
    }
}

// Keeps only the rows that hold visible pixels: both planes shrink to the
// cut picture's size inside the same buffer, which keeps its capacity for the
// next picture (a fresh allocation per picture costs a page fault per 4 KiB).
void cutToVisibleRows(spudec &decoder)
{
    uint8_t *grey = decoder.planes.data();
    const uint8_t *alphaImage = decoder.alphaImage();
    const size_t plane = size_t(decoder.stride) * decoder.height;
    const size_t first = firstNonZero(alphaImage, plane);
    if (first == plane) {
        decoder.height = 0;
        decoder.imageSize = 0;
        return;
    }
    const uint32_t firstRow = uint32_t(first / decoder.stride);
    const uint32_t lastRow = uint32_t(lastNonZero(alphaImage, plane) / decoder.stride);
    decoder.startRow += firstRow;
    decoder.height = lastRow - firstRow + 1;
    const size_t cutSize = size_t(decoder.stride) * decoder.height;
    const size_t skipped = size_t(firstRow) * decoder.stride;
    // The alpha rows move down to behind the grey rows: never onto bytes
    // still to be read, as cutSize + skipped is at most the plane size.
    std::memmove(grey, grey + skipped, cutSize);
    std::memmove(grey + cutSize, alphaImage + skipped, cutSize);
    decoder.imageSize = cutSize;
}

bool samePicture(const _spudec_packet_t &a, const _spudec_packet_t &b)
{
    return a.unit == b.unit && std::equal(a.palette, a.palette + 4, b.palette)
           && std::equal(a.alpha, a.alpha + 4, b.alpha) && a.currentNibble[0] == b.currentNibble[0]
           && a.currentNibble[1] == b.currentNibble[1] && a.startColumn == b.startColumn
           && a.endColumn == b.endColumn && a.startRow == b.startRow && a.endRow == b.endRow;
}

void decodePacket(spudec &decoder, _spudec_packet_t &packet)
{
    if (decoder.pictureSerial && samePicture(packet, decoder.pictureSource)) {
        decoder.startPts = packet.startPts;
        decoder.endPts = packet.endPts;
        decoder.changed = 1;
        return;
    }
    const size_t needed = size_t(packet.stride) * packet.height;
    if (decoder.planes.size() < 2 * needed) {
        try {
            decoder.planes.resize(2 * needed);
        } catch (const std::bad_alloc &) {
            return;
        }
    }
    decoder.imageSize = needed;
    decoder.startPts = packet.startPts;
    decoder.endPts = packet.endPts;
    decoder.startColumn = packet.startColumn;
    decoder.endColumn = packet.endColumn;
    decoder.startRow = packet.startRow;
    decoder.endRow = packet.endRow;
    decoder.width = packet.width;
    decoder.height = packet.height;
    decoder.stride = packet.stride;

    uint8_t grey[4];
    uint8_t alpha[4];
    for (int i = 0; i < 4; ++i) {
        const uint32_t contrast = packet.alpha[i];
        if (contrast == 0) {
            grey[i] = 0;
            alpha[i] = 0;
            continue;
        }
        const uint32_t alphaValue = contrast == 15 ? 1 : (15 - contrast) * 16;
        uint32_t g = decoder.custom ? (decoder.customColours[i] >> 16) & 0xFF
                                    : (decoder.globalPalette[packet.palette[i] & 0x0F] >> 16) & 0xFF;
        if (g + alphaValue >= 256)
            g = 256 - alphaValue;
        grey[i] = uint8_t(g);
        alpha[i] = uint8_t(alphaValue);
    }
    if (needed) {
        std::memset(decoder.planes.data(), 0, needed);
        std::memset(decoder.planes.data() + decoder.imageSize, 0, needed);
        decodeRuns(decoder, packet, grey, alpha);
    }
    cutToVisibleRows(decoder);
    packet.data.reset();
    decoder.pictureSource = std::move(packet);
    ++decoder.pictureSerial;
    decoder.changed = 1;
}

}

std::unique_ptr<spudec> spuDecoderCreate(const uint32_t *palette, const uint32_t *customColours,
                                         uint32_t custom, uint32_t frameWidth, uint32_t frameHeight)
{
    (void)frameWidth;
    auto decoder = std::make_unique<spudec>();
    decoder->custom = custom;
    if (palette)
        std::copy(palette, palette + 16, decoder->globalPalette);
    if (customColours && custom)
        std::copy(customColours, customColours + 4, decoder->customColours);
    decoder->frameWidth = 720;
    decoder->frameHeight = (frameHeight == 480 || frameHeight == 240) ? 480 : 576;
    return decoder;
}

std::unique_ptr<spudec> spuDecoderCopy(const spudec &decoder)
{
    return spuDecoderCreate(decoder.globalPalette, decoder.customColours, decoder.custom,
                            decoder.frameWidth, decoder.frameHeight);
}

void spuDecoderAssemble(spudec &decoder, const uint8_t *fragment, size_t length, uint32_t pts)
{
    if (length < 2)
        return;
    decoder.assemblyPts = pts;
    if (decoder.assembledLength == 0) {
        const uint32_t size = be16(fragment);
        if (length > size)
            return;
        if (decoder.assembly.size() < size)
            decoder.assembly.resize(size);
        std::memcpy(decoder.assembly.data(), fragment, length);
        decoder.declaredSize = size;
        decoder.assembledLength = uint32_t(length);
    } else {
        if (decoder.assembledLength + length > decoder.declaredSize) {
            decoder.assembledLength = 0;
            decoder.declaredSize = 0;
            return;
        }
        std::memcpy(decoder.assembly.data() + decoder.assembledLength, fragment, length);
        decoder.assembledLength += uint32_t(length);
    }
    if (decoder.declaredSize == decoder.assembledLength || decoder.declaredSize == decoder.assembledLength + 1) {
        // A unit one byte short is taken as complete; its missing byte reads as 0.
        std::fill(decoder.assembly.begin() + decoder.assembledLength,
                  decoder.assembly.begin() + decoder.declaredSize, 0);
        processUnit(decoder);
        decoder.assembledLength = 0;
    }
}

void spuDecoderAdvance(spudec &decoder, uint32_t pts)
{
    decoder.nowPts = pts;
    while (!decoder.queue.empty() && decoder.queue.front().startPts <= pts) {
        _spudec_packet_t packet = std::move(decoder.queue.front());
        decoder.queue.pop_front();
        decodePacket(decoder, packet);
    }
}

bool spuDecoderChanged(const spudec &decoder)
{
    return decoder.changed || decoder.endPts < decoder.nowPts;
}

void spuDecoderReset(spudec &decoder)
{
    decoder.queue.clear();
    decoder.nowPts = 0;
    decoder.endPts = 0;
    decoder.assembledLength = 0;
}

QImage spuDecoderImage(const spudec &decoder, uint32_t *left, ImageArena *arena)
{
    if (decoder.width == 0 || decoder.height == 0 || decoder.imageSize == 0)
        return {};
    const uint8_t *grey = decoder.image();
    const uint8_t *alpha = decoder.alphaImage();
    // Per row only the columns outside the span found so far are looked at.
    uint32_t first = decoder.width;
    uint32_t last = 0;
    for (uint32_t y = 0; y < decoder.height; ++y) {
        const uint8_t *row = alpha + size_t(y) * decoder.stride;
        first = std::min(first, uint32_t(firstNonZero(row, first)));
        const uint32_t from = std::min(last + 1, decoder.width);
        const size_t right = lastNonZero(row + from, decoder.width - from);
        if (right != decoder.width - from)
            last = from + uint32_t(right);
    }
    if (first > last)
        return {};
    const int width = int(last - first + 1);
    QImage image = arena ? arena->image(width, int(decoder.height), QImage::Format_RGBA8888)
                         : QImage(width, int(decoder.height), QImage::Format_RGBA8888);
    for (uint32_t y = 0; y < decoder.height; ++y) {
        const uint8_t *greyRow = grey + size_t(y) * decoder.stride;
        const uint8_t *alphaRow = alpha + size_t(y) * decoder.stride;
        uint8_t *out = image.scanLine(int(y));
        for (uint32_t x = first; x <= last; ++x, out += 4) {
            const uint8_t g = greyRow[x];
            const uint8_t pixel[4] = {g, g, g, uint8_t(alphaRow[x] ? 255 : 0)};
            std::memcpy(out, pixel, 4);
        }
    }
    if (left)
        *left = decoder.startColumn + first;
    return image;
}
