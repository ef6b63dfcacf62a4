/*
 * Turns subtitle pictures into a VobSub pair: a .sub stream of 2,048-byte packs and a text .idx
 * that points into it. encodeUnit run-length codes a picture and adds its display commands,
 * packUnit spreads that unit over packs, and programStream does both for each event while noting
 * where it starts. indexText needs those positions, so programStream has to run first on the same
 * unchanged set, as in writeSet. glyphPicture and movieSet make repeatable sample content from a
 * few numbers.
 */
#include "VobSubWriter.h"

#include "RarWriter.h"

#include <algorithm>
#include <cstdio>

namespace VobSubWriter {

namespace {

constexpr size_t kPackSize = 2048;
constexpr size_t kPackHeaderSize = 14;

// Nibbles collected into bytes, high nibble first.
struct NibbleWriter {
    std::vector<uint8_t> &out;
    bool half = false;

    void put(uint32_t nibble)
    {
        if (!half)
            out.push_back(uint8_t(nibble << 4));
        else
            out.back() |= uint8_t(nibble & 0x0F);
        half = !half;
    }
    void putCode(uint32_t code, int nibbles)
    {
        for (int i = nibbles - 1; i >= 0; --i)
            put((code >> (4 * i)) & 0x0F);
    }
};

// High byte first, the opposite of the function of the same name in RarWriter.cpp.
void put16(std::vector<uint8_t> &out, uint32_t value)
{
    out.push_back(uint8_t(value >> 8));
    out.push_back(uint8_t(value));
}

void set16(std::vector<uint8_t> &out, size_t at, uint32_t value)
{
    out[at] = uint8_t(value >> 8);
    out[at + 1] = uint8_t(value);
}

void packHeader(std::vector<uint8_t> &out)
{
    const uint8_t header[kPackHeaderSize] = {0x00, 0x00, 0x01, 0xBA, 0x44, 0x00, 0x04,
                                             0x00, 0x04, 0x01, 0x01, 0x89, 0xC3, 0xF8};
    out.insert(out.end(), header, header + kPackHeaderSize);
}

// Spreads a 33-bit time over groups of 3, 15 and 15 bits, each closed by a 1 bit. One second,
// 90,000 ticks, becomes 21 00 05 BF 21.
void ptsBytes(std::vector<uint8_t> &out, uint64_t pts)
{
    out.push_back(uint8_t(0x21 | ((pts >> 29) & 0x0E)));
    out.push_back(uint8_t(pts >> 22));
    out.push_back(uint8_t(((pts >> 14) & 0xFE) | 1));
    out.push_back(uint8_t(pts >> 7));
    out.push_back(uint8_t(((pts << 1) & 0xFE) | 1));
}

// Splits one unit over 2,048-byte packs of private stream 1; the first
// carries the PTS; the rest of a pack is padding.
void packUnit(std::vector<uint8_t> &out, const std::vector<uint8_t> &unit, uint32_t stream, uint64_t pts)
{
    size_t sent = 0;
    bool first = true;
    while (sent < unit.size()) {
        packHeader(out);
        const size_t headerData = first ? 5 : 0;
        // This is 29 bytes in the first pack and 24 in later ones, which leaves room for 2,019 and
        // 2,024 bytes of the unit.
        const size_t overhead = kPackHeaderSize + 6 + 3 + headerData + 1;
        size_t chunk = std::min(unit.size() - sent, kPackSize - overhead);
        const size_t left = kPackSize - overhead - chunk;
        // A padding packet needs 6 bytes for its start code and length, so a gap of 1 to 5 bytes
        // is widened to 6. A unit of 2,017 bytes would leave 2: the chunk drops to 2,013 and the
        // last 4 bytes go into a second pack.
        if (left > 0 && left < 6)
            chunk -= 6 - left;
        out.insert(out.end(), {0x00, 0x00, 0x01, 0xBD});
        put16(out, uint32_t(3 + headerData + 1 + chunk));
        out.push_back(0x81);
        out.push_back(first ? 0x80 : 0x00);
        out.push_back(uint8_t(headerData));
        if (first)
            ptsBytes(out, pts);
        out.push_back(uint8_t(0x20 + stream));
        out.insert(out.end(), unit.begin() + long(sent), unit.begin() + long(sent + chunk));
        sent += chunk;
        first = false;
        const size_t padding = kPackSize - overhead - chunk;
        if (padding) {
            out.insert(out.end(), {0x00, 0x00, 0x01, 0xBE});
            put16(out, uint32_t(padding - 6));
            out.insert(out.end(), padding - 6, 0xFF);
        }
    }
}

char hexDigit(uint32_t v)
{
    return "0123456789abcdef"[v & 0xF];
}

std::string hex(uint64_t value, int digits)
{
    std::string out(size_t(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4)
        out[size_t(i)] = hexDigit(uint32_t(value));
    return out;
}

std::string twoDigits(uint32_t v)
{
    return std::string{char('0' + v / 10 % 10), char('0' + v % 10)};
}

std::string indexTime(uint32_t ms)
{
    const uint32_t s = ms / 1000;
    // Adding 1000 and dropping the first character keeps the leading zeros of the milliseconds:
    // 3,725,042 ms gives 01:02:05:042.
    return twoDigits(s / 3600) + ":" + twoDigits(s / 60 % 60) + ":" + twoDigits(s % 60) + ":"
           + std::to_string(ms % 1000 + 1000).substr(1);
}

}

void encodeLine(const Picture &picture, uint32_t y, std::vector<uint8_t> &out)
{
    NibbleWriter writer{out};
    uint32_t x = 0;
    while (x < picture.width) {
        const uint8_t colour = picture.at(x, y);
        uint32_t run = 1;
        while (x + run < picture.width && picture.at(x + run, y) == colour)
            ++run;
        // Only a run over 255 that reaches the edge takes the code with a zero count. In mid-line,
        // 300 equal pixels become a run of 255 and then one of 45.
        if (x + run == picture.width && run > 255) {
            writer.putCode(colour, 4); // to the end of the line
            x += run;
            break;
        }
        run = std::min<uint32_t>(run, 255);
        // The leading zero bits tell a reader how many nibbles a code has, so the count must
        // follow these limits: 5 pixels of colour 2 give 0x16 in two nibbles. Colours must be 0 to
        // 3, or they spill into the run.
        const uint32_t code = run << 2 | colour;
        writer.putCode(code, run < 4 ? 1 : run < 16 ? 2 : run < 64 ? 3 : 4);
        x += run;
    }
    // Each line ends on a whole byte, so the next line, with a writer of its own, can start on a
    // fresh one.
    if (writer.half)
        writer.put(0);
}

std::vector<uint8_t> encodeUnit(const Event &event)
{
    const Picture &picture = event.picture;
    // Holds the total size and the offset of the commands, both filled in later. They have 16 bits
    // each, so the whole unit must stay below 65,536 bytes.
    std::vector<uint8_t> unit(4, 0);
    const size_t evenStart = unit.size();
    for (uint32_t y = 0; y < picture.height; y += 2)
        encodeLine(picture, y, unit);
    const size_t oddStart = unit.size();
    for (uint32_t y = 1; y < picture.height; y += 2)
        encodeLine(picture, y, unit);

    const size_t firstSequence = unit.size();
    set16(unit, 2, uint32_t(firstSequence));
    const uint32_t endColumn = event.x + picture.width - 1;
    const uint32_t endRow = event.y + picture.height - 1;
    put16(unit, 0);
    const size_t nextAt = unit.size();
    put16(unit, 0);
    unit.push_back(0x01);
    unit.push_back(0x03);
    // Two colours share a byte, the higher colour number in the high half, so each value must fit
    // in 4 bits.
    unit.push_back(uint8_t(event.palette[3] << 4 | event.palette[2]));
    unit.push_back(uint8_t(event.palette[1] << 4 | event.palette[0]));
    unit.push_back(0x04);
    unit.push_back(uint8_t(event.contrast[3] << 4 | event.contrast[2]));
    unit.push_back(uint8_t(event.contrast[1] << 4 | event.contrast[0]));
    unit.push_back(0x05);
    // Start and inclusive end take 12 bits each, packed into 3 bytes: columns 120 to 599 become 07
    // 82 57. Coordinates must stay below 4096.
    unit.push_back(uint8_t(event.x >> 4));
    unit.push_back(uint8_t((event.x & 0x0F) << 4 | endColumn >> 8));
    unit.push_back(uint8_t(endColumn));
    unit.push_back(uint8_t(event.y >> 4));
    unit.push_back(uint8_t((event.y & 0x0F) << 4 | endRow >> 8));
    unit.push_back(uint8_t(endRow));
    unit.push_back(0x06);
    put16(unit, uint32_t(evenStart));
    put16(unit, uint32_t(oddStart));
    unit.push_back(0xFF);
    if (event.durationMs) {
        // A second sequence hides the picture. Its delay counts steps of 1,024 ticks of the 90 kHz
        // clock, rounded down: 2,000 ms gives 175. Its link points to itself, which marks the last
        // sequence.
        const size_t second = unit.size();
        set16(unit, nextAt, uint32_t(second));
        put16(unit, uint32_t(uint64_t(event.durationMs) * 90 / 1024));
        put16(unit, uint32_t(second));
        unit.push_back(0x02);
        unit.push_back(0xFF);
    } else {
        // Without a duration the first sequence links to itself, so no command ends the display.
        set16(unit, nextAt, uint32_t(firstSequence));
    }
    set16(unit, 0, uint32_t(unit.size()));
    return unit;
}

std::vector<uint8_t> programStream(const Set &set, std::vector<uint64_t> &filePositions)
{
    std::vector<uint8_t> out;
    filePositions.clear();
    for (const Event &event : set.events) {
        // Taken before packing, this is the offset of the event's first pack and a multiple of
        // 2,048. Entry i belongs to event i, which indexText relies on.
        filePositions.push_back(out.size());
        packUnit(out, encodeUnit(event), event.stream, uint64_t(event.startMs) * 90);
    }
    return out;
}

std::string indexText(const Set &set, const std::vector<uint64_t> &filePositions)
{
    std::string text = "# VobSub index file, v7 (do not modify this line!)\n";
    text += "size: " + std::to_string(set.frameWidth) + "x" + std::to_string(set.frameHeight) + "\n";
    text += "org: 0, 0\n";
    text += "palette: ";
    for (int i = 0; i < 16; ++i)
        text += hex(set.palette[i], 6) + (i < 15 ? ", " : "\n");
    text += "custom colors: OFF, tridx: 0000, colors: 000000, 000000, 000000, 000000\n";
    text += "forced subs: OFF\n";
    for (const std::string &line : set.extraIndexLines)
        text += line + "\n";
    text += "langidx: 0\n";
    // An event whose stream number has no language keeps its packets but gets no timestamp line.
    for (uint32_t stream = 0; stream < set.languages.size(); ++stream) {
        text += "\nid: " + set.languages[stream] + ", index: " + std::to_string(stream) + "\n";
        for (size_t i = 0; i < set.events.size(); ++i) {
            if (set.events[i].stream == stream)
                text += "timestamp: " + indexTime(set.events[i].startMs) + ", filepos: "
                        + hex(filePositions[i], 9) + "\n";
        }
    }
    return text;
}

bool writeSet(const Set &set, const std::string &base)
{
    std::vector<uint64_t> positions;
    const std::vector<uint8_t> packets = programStream(set, positions);
    const std::string index = indexText(set, positions);
    return RarWriter::writeFile(base + ".sub", packets)
           && RarWriter::writeFile(base + ".idx", std::vector<uint8_t>(index.begin(), index.end()));
}

Picture glyphPicture(uint32_t width, uint32_t height, uint32_t seed)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(size_t(width) * height, 0);
    uint32_t state = seed * 2654435761u + 1;
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a few steps, so the upper half is used.
        return state >> 16;
    };
    // Glyphs: filled boxes of colour 1 inside an outline of colour 2, the
    // first and last rows and columns left clear.
    for (uint32_t x = 2; x + 10 < width;) {
        const uint32_t glyphWidth = 4 + next() % 7;
        const uint32_t top = 2 + next() % std::max<uint32_t>(1, height / 4);
        const uint32_t bottom = height - 3 - next() % std::max<uint32_t>(1, height / 6);
        for (uint32_t y = top; y <= bottom && y + 1 < height; ++y) {
            for (uint32_t gx = x; gx < x + glyphWidth + 2 && gx + 1 < width; ++gx) {
                const bool edge = y == top || y == bottom || gx == x || gx == x + glyphWidth + 1;
                picture.pixels[size_t(y) * width + gx] = edge ? 2 : 1;
            }
        }
        // The box with its outline is glyphWidth + 2 columns wide, so this leaves one clear
        // column, or nine when the draw is a multiple of 5. Boxes that would pass the right edge
        // were clipped above.
        x += glyphWidth + 3 + (next() % 5 == 0 ? 8 : 0);
    }
    return picture;
}

Set movieSet(const std::vector<std::string> &languages, uint32_t countPerLanguage, uint32_t lengthMs)
{
    Set set;
    const uint32_t greys[16] = {0x000000, 0xf0f0f0, 0x202020, 0x808080, 0xffffff, 0x000000, 0xc0c0c0, 0x404040,
                                0x000000, 0xffffff, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000, 0x000000};
    std::copy(std::begin(greys), std::end(greys), set.palette);
    set.languages = languages;
    const uint32_t step = lengthMs / std::max<uint32_t>(1, countPerLanguage);
    for (uint32_t i = 0; i < countPerLanguage; ++i) {
        for (uint32_t stream = 0; stream < languages.size(); ++stream) {
            Event event;
            event.stream = stream;
            // With 60,000 ms and 10 events per language the step is 6,000: i = 3 in stream 1 runs
            // from 18,100 to 22,100 ms, ahead of that stream's next start at 24,100.
            event.startMs = i * step + stream * 100;
            event.durationMs = step * 2 / 3;
            event.picture = glyphPicture(480 + (i * 37) % 160, 40 + 30 * ((i + stream) % 2), i * 7 + stream);
            // The arithmetic is unsigned, so the frame must be at least as wide as the picture, up
            // to 639 columns, and hold 20 + height + 80 * stream rows. Pictures are 40 or 70 rows
            // high, so neighbouring languages stay at least 10 rows apart.
            event.x = (set.frameWidth - event.picture.width) / 2;
            event.y = set.frameHeight - 20 - event.picture.height - 80 * stream;
            set.events.push_back(std::move(event));
        }
    }
    return set;
}

}
