#include "Subtitle/SpuDecoder.h"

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
    // Whether the packet queued last is shown until the current sequence.
    bool shownUntilNext = false;
    for (;;) {
        const uint32_t time = decoder.assemblyPts + be16(unit + offset) * 1024;
        const uint32_t next = be16(unit + offset + 2);
        applyCommands(state, unit, size, offset + 4, time);
        const bool last = next == offset;
        if (state.started && state.stopped) {
            // A stop ends the picture shown until it; it shows nothing itself.
            if (shownUntilNext)
                decoder.queue.back().endPts = state.stopTime;
            else if (state.stopTime > state.startTime)
                queuePacket(decoder, copy, state, controlStart, state.stopTime);
            state.started = false;
            shownUntilNext = false;
        } else if (state.started && !last) {
            // Shown until the next sequence, which starts the packets made after it.
            const uint32_t nextTime = decoder.assemblyPts + be16(unit + next) * 1024;
            queuePacket(decoder, copy, state, controlStart, nextTime - 1);
            state.startTime = nextTime;
            shownUntilNext = true;
        } else if (state.started) {
            queuePacket(decoder, copy, state, controlStart, kSpuNoEnd);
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

// Reads the run-length codes of a picture's lines, one run at a time, the
// lines alternating between the even and the odd field. Nibbles beyond the
// coded lines read as 0.
struct RunReader {
    const uint8_t *coded;
    uint32_t codedNibbles;
    uint32_t fieldEnd[2]; // even lines end where the odd lines begin, odd lines at the control sequences
    uint32_t counters[2];
    int field;
    uint32_t width;
    uint32_t x = 0;
    uint32_t y = 0;

    RunReader(const SpuPicture &picture, const uint32_t counters[2], int field)
        : coded(picture.unit->data()), codedNibbles(picture.codedNibbles),
          fieldEnd{picture.oddFieldStart, picture.codedNibbles}, counters{counters[0], counters[1]}, field(field),
          width(picture.width)
    {
    }

    uint32_t nibble()
    {
        uint32_t &counter = counters[field];
        if (counter >= codedNibbles)
            return 0;
        const uint8_t byte = coded[counter / 2];
        return (counter++ & 1) ? byte & 0x0F : byte >> 4;
    }

    // The next run of the lines below rows; false when the lines end.
    bool next(uint32_t rows, uint32_t &length, uint32_t &colour)
    {
        if (y >= rows || counters[field] >= fieldEnd[field])
            return false;
        uint32_t code = nibble();
        if (code < 0x4) {
            code = code << 4 | nibble();
            if (code < 0x10) {
                code = code << 4 | nibble();
                if (code < 0x40) {
                    code = code << 4 | nibble();
                    if (code < 0x4)
                        code += (width - x) << 2;
                }
            }
        }
        colour = 3 - (code & 3);
        length = code >> 2;
        if (length == 0 || length > width - x)
            length = width - x;
        return true;
    }

    void advance(uint32_t length)
    {
        x += length;
        if (x >= width) {
            counters[field] += counters[field] & 1;
            field ^= 1;
            x = 0;
            ++y;
        }
    }
};

// Walks the coded lines of the picture for the rows and columns that hold a
// colour with a non-zero alpha value, keeping where the first such row is
// coded; rows comes back 0 when none does.
void findVisibleArea(SpuPicture &picture, const uint32_t counters[2], uint32_t height, uint32_t &firstRow)
{
    picture.rows = 0;
    if (picture.width == 0 || height == 0)
        return;
    RunReader reader(picture, counters, 0);
    uint32_t lastRow = 0;
    uint32_t first = picture.width;
    uint32_t last = 0;
    bool found = false;
    uint32_t rowCounters[2] = {counters[0], counters[1]};
    int rowField = 0;
    for (uint32_t length, colour;;) {
        if (reader.x == 0 && !found) {
            rowCounters[0] = reader.counters[0];
            rowCounters[1] = reader.counters[1];
            rowField = reader.field;
        }
        if (!reader.next(height, length, colour))
            break;
        if (picture.alpha[colour]) {
            if (!found) {
                found = true;
                firstRow = reader.y;
                std::copy(rowCounters, rowCounters + 2, picture.counters);
                picture.field = rowField;
            }
            lastRow = reader.y;
            first = std::min(first, reader.x);
            last = std::max(last, reader.x + length - 1);
        }
        reader.advance(length);
    }
    if (!found)
        return;
    picture.rows = lastRow - firstRow + 1;
    picture.firstColumn = first;
    picture.lastColumn = last;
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
    decoder.startPts = packet.startPts;
    decoder.endPts = packet.endPts;
    decoder.changed = 1;
    if (decoder.pictureSerial && samePicture(packet, decoder.pictureSource))
        return;
    decoder.startColumn = packet.startColumn;
    decoder.endColumn = packet.endColumn;
    decoder.startRow = packet.startRow;
    decoder.endRow = packet.endRow;
    decoder.width = packet.width;
    decoder.stride = packet.stride;

    SpuPicture picture;
    for (int i = 0; i < 4; ++i) {
        const uint32_t contrast = packet.alpha[i];
        if (contrast == 0)
            continue;
        const uint32_t alphaValue = contrast == 15 ? 1 : (15 - contrast) * 16;
        uint32_t g = decoder.custom ? (decoder.customColours[i] >> 16) & 0xFF
                                    : (decoder.globalPalette[packet.palette[i] & 0x0F] >> 16) & 0xFF;
        if (g + alphaValue >= 256)
            g = 256 - alphaValue;
        picture.grey[i] = uint8_t(g);
        picture.alpha[i] = uint8_t(alphaValue);
    }
    picture.unit = std::move(packet.data);
    picture.codedNibbles = packet.controlStart * 2;
    picture.oddFieldStart = packet.currentNibble[1];
    picture.width = packet.width;
    uint32_t firstRow = 0;
    findVisibleArea(picture, packet.currentNibble, packet.height, firstRow);
    decoder.startRow += firstRow;
    decoder.height = picture.rows;
    if (!picture.rows)
        picture.unit.reset();
    decoder.picture = std::move(picture);
    decoder.pictureSource = std::move(packet);
    ++decoder.pictureSerial;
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
        // A unit one byte short is taken as complete (its last byte may come
        // alone in a pack of its own, and a fragment of one byte is not
        // read); the missing byte is the end of the last control sequence,
        // 0xFF: read as 0 it would start a display that is never stopped.
        std::fill(decoder.assembly.begin() + decoder.assembledLength,
                  decoder.assembly.begin() + decoder.declaredSize, 0xFF);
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

QImage spuPictureImage(const SpuPicture &picture)
{
    if (picture.rows == 0)
        return {};
    const uint32_t first = picture.firstColumn;
    const uint32_t end = picture.lastColumn + 1;
    QImage image(int(end - first), int(picture.rows), QImage::Format_RGBA8888);
    if (image.isNull())
        return {};
    uint32_t pixel[4];
    for (int i = 0; i < 4; ++i) {
        const uint8_t g = picture.grey[i];
        const uint8_t bytes[4] = {g, g, g, uint8_t(picture.alpha[i] ? 255 : 0)};
        std::memcpy(&pixel[i], bytes, 4);
    }
    // Rows the coded lines never reach stay transparent.
    image.fill(Qt::transparent);
    RunReader reader(picture, picture.counters, picture.field);
    for (uint32_t length, colour; reader.next(picture.rows, length, colour);) {
        const uint32_t from = std::max(reader.x, first);
        const uint32_t to = std::min(reader.x + length, end);
        if (from < to) {
            auto *row = reinterpret_cast<uint32_t *>(image.scanLine(int(reader.y)));
            std::fill(row + (from - first), row + (to - first), pixel[colour]);
        }
        reader.advance(length);
    }
    return image;
}

uint32_t spuDecoderImageLeft(const spudec &decoder)
{
    return decoder.startColumn + decoder.picture.firstColumn;
}

QImage spuDecoderImage(const spudec &decoder, uint32_t *left)
{
    if (left)
        *left = spuDecoderImageLeft(decoder);
    return spuPictureImage(decoder.picture);
}
