// The ".idx" text of a VobSub set: one key a line, read by its beginning.
#include "Subtitle/VobSubReader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <strings.h>

namespace {

// A read position over one line.
struct Cursor {
    std::string_view text;
    size_t at = 0;

    bool atEnd() const { return at >= text.size(); }
    // The '\0' at the end is no digit, letter, space or comma, so loops that test peek() for one
    // of these stop there without a bound check of their own.
    char peek() const { return atEnd() ? '\0' : text[at]; }
    void skipSpace()
    {
        while (!atEnd() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
    }
    bool take(std::string_view word)
    {
        // The position is tested first because substr throws when it starts past the end. Nothing
        // is consumed unless the whole word matches.
        if (at > text.size() || text.substr(at, word.size()) != word)
            return false;
        at += word.size();
        return true;
    }
    bool isDigit() const { return std::isdigit(static_cast<unsigned char>(peek())); }
    bool isHexDigit() const { return std::isxdigit(static_cast<unsigned char>(peek())); }
    // A decimal number of at most maxDigits digits (0: any); false without a digit.
    bool number(int64_t &value, size_t maxDigits = 0)
    {
        if (!isDigit())
            return false;
        value = 0;
        size_t digits = 0;
        while (isDigit() && (maxDigits == 0 || digits < maxDigits)) {
            // Cut at INT32_MAX on every step, so a long run of digits cannot overflow; the digits
            // are still consumed. 99999999999 reads as 2147483647.
            value = std::min<int64_t>(value * 10 + (text[at++] - '0'), INT32_MAX);
            ++digits;
        }
        return true;
    }
    // Refuses too many digits as well as too few: with two wanted, "5:" and "005" both fail. The
    // cursor may have moved on failure, so callers give up the line.
    bool exactDigits(int64_t &value, size_t digits)
    {
        const size_t start = at;
        return number(value, digits) && at - start == digits && !isDigit();
    }
    bool hex(uint64_t &value, size_t maxDigits)
    {
        if (!isHexDigit())
            return false;
        value = 0;
        // Digits past maxDigits stay unread. Sixteen digits fill the 64 bits exactly, so with that
        // limit no shift loses a bit.
        for (size_t digits = 0; isHexDigit() && digits < maxDigits; ++digits) {
            const char c = char(std::tolower(static_cast<unsigned char>(text[at++])));
            value = value << 4 | uint64_t(c <= '9' ? c - '0' : c - 'a' + 10);
        }
        return true;
    }
    // Exactly six hexadecimal digits, RRGGBB.
    bool colour(uint32_t &value)
    {
        const size_t start = at;
        uint64_t v = 0;
        // A seventh hexadecimal digit fails the colour instead of being left for the next one;
        // value is written only on success.
        if (!hex(v, 6) || at - start != 6 || isHexDigit())
            return false;
        value = uint32_t(v);
        return true;
    }
};

uint8_t clampToByte(double value)
{
    // The clamp must come before the cast, as converting a double outside the range of uint8_t is
    // undefined. 254.9 becomes 254 and -3.2 becomes 0.
    const double cut = std::trunc(value);
    return uint8_t(std::clamp(cut, 0.0, 255.0));
}

// Packs three weighted sums into one word, the first in bits 16 to 23. The second and third are
// centred on 128, so black gives 0, 128 and 128: 0x008080.
uint32_t yuvOfRgb(uint32_t rgb)
{
    const double r = (rgb >> 16) & 0xFF;
    const double g = (rgb >> 8) & 0xFF;
    const double b = rgb & 0xFF;
    const uint8_t y = clampToByte(b * 0.2445 + g * 0.6061 + r * 0.1494);
    const uint8_t u = clampToByte(b * -0.1744 + g * -0.4322 + r * 0.6066 + 128);
    const uint8_t v = clampToByte(b * 0.4266 + g * -0.3422 + r * -0.08435 + 128);
    return uint32_t(y) << 16 | uint32_t(u) << 8 | v;
}

// Grows the list just far enough to hold entry n: 5 on an empty list makes six entries, the ones
// below it without a language or packets until their own lines come.
vsub_stream &ensureStream(vsub_handle &handle, uint32_t n)
{
    if (handle.streams.size() <= n)
        handle.streams.resize(n + 1);
    return handle.streams[n];
}

// "delay: [+|-]HH:MM:SS:mmm", the fields at fixed positions after the sign.
int parseDelay(vsub_handle &handle, std::string_view line)
{
    // Skips "delay:" and one blank. "delay: -00:00:01:500" has its sign at 7 and its fields at 8,
    // 11, 14 and 17, giving -1500 ms. The characters between the fields are not checked.
    size_t at = 7;
    int sign = 1;
    if (at < line.size() && (line[at] == '-' || line[at] == '+')) {
        sign = line[at] == '-' ? -1 : 1;
        ++at;
    }
    int64_t fields[4];
    const size_t offsets[4] = {0, 3, 6, 9};
    for (int i = 0; i < 4; ++i) {
        // In a short line this may start past the end; atEnd() covers that, number() fails and the
        // line is refused.
        Cursor field{line, at + offsets[i]};
        if (!field.number(fields[i]))
            return -1;
    }
    const int64_t ms = ((fields[0] * 60 + fields[1]) * 60 + fields[2]) * 1000 + fields[3];
    // Replaces an earlier delay, it does not add to it.
    handle.delay = int32_t(std::clamp<int64_t>(sign * ms, INT32_MIN, INT32_MAX));
    return 0;
}

// "id: LANG, index: N"; N must name one of the 32 DVD sub-picture streams.
int parseId(vsub_handle &handle, Cursor c)
{
    c.skipSpace();
    const size_t start = c.at;
    while (std::isalpha(static_cast<unsigned char>(c.peek())))
        ++c.at;
    // An id without letters is refused, which ends the index in vsubReadIndex.
    if (c.at == start)
        return -1;
    const std::string language(c.text.substr(start, c.at - start));
    // Steps over the one character after the language, whatever it is; normally the comma.
    if (!c.atEnd())
        ++c.at;
    c.skipSpace();
    if (!c.take("index:"))
        return -1;
    c.skipSpace();
    int64_t n = 0;
    // number() takes no sign, so n cannot be negative here. The limit also bounds how far
    // ensureStream grows the list.
    if (!c.number(n) || n >= kVobSubMaxStreams)
        return -1;
    ensureStream(handle, uint32_t(n)).language = language;
    // The timestamp lines that follow add their packets to this stream, until the next id line.
    handle.currentStream = int32_t(n);
    return 0;
}

int parsePalette(vsub_handle &handle, Cursor c)
{
    // Filled here first, so a line with fewer than sixteen readable colours leaves the handle's
    // palette as it was. Text after the sixteenth is ignored.
    uint32_t palette[16];
    for (uint32_t &entry : palette) {
        while (c.peek() == ',' || std::isspace(static_cast<unsigned char>(c.peek())))
            ++c.at;
        uint32_t rgb = 0;
        if (!c.colour(rgb))
            return -1;
        entry = yuvOfRgb(rgb);
    }
    std::copy(std::begin(palette), std::end(palette), handle.palette);
    handle.havePalette = 1;
    return 0;
}

// "size: WxH" and "org: X, Y": two numbers joined by one separator.
int parsePair(Cursor c, char separator, uint32_t &first, uint32_t &second)
{
    c.skipSpace();
    int64_t a = 0;
    int64_t b = 0;
    // Blanks may follow the separator but not precede it: "720x576" is read, "720 x576" is
    // refused. Both results are written only once both numbers are known.
    if (!c.number(a) || !c.take(std::string_view(&separator, 1)))
        return -1;
    c.skipSpace();
    if (!c.number(b))
        return -1;
    first = uint32_t(a);
    second = uint32_t(b);
    return 0;
}

// "timestamp: HH:MM:SS:mmm, filepos: HEX" adds a packet to the current stream.
int parseTimestamp(vsub_handle &handle, Cursor c)
{
    c.skipSpace();
    int64_t h, m, s, ms;
    if (!c.exactDigits(h, 2) || !c.take(":") || !c.exactDigits(m, 2) || !c.take(":")
        || !c.exactDigits(s, 2) || !c.take(":") || !c.exactDigits(ms, 3) || !c.take(","))
        return -1;
    c.skipSpace();
    if (!c.take("filepos:"))
        return -1;
    c.skipSpace();
    uint64_t position = 0;
    if (!c.hex(position, 16))
        return -1;
    // A timestamp needs a current stream that exists in the list; without one the line is refused.
    if (handle.streams.empty() || handle.currentStream < 0
        || uint32_t(handle.currentStream) >= handle.streams.size())
        return -1;
    // Uses the delay as it stands now, so a delay line shifts only the timestamps after it.
    // 00:01:02:500 without delay is 62500 ms, or 5625000 ticks. A time pushed below zero keeps its
    // packet but is marked kVobSubNoTime.
    const int64_t time = ((h * 60 + m) * 60 + s) * 1000 + ms + handle.delay;
    vsub_packet packet;
    packet.pts = time < 0 ? kVobSubNoTime : time * 90;
    packet.filePosition = position;
    packet.fromIndex = true;
    handle.streams[size_t(handle.currentStream)].packets.push_back(std::move(packet));
    return 0;
}

// "custom colors: ON|OFF, tridx: XXXX, colors: RRGGBB, ..." read field by
// field; a part that does not parse is left out, the line never ends the index.
int parseCustomColours(vsub_handle &handle, Cursor c)
{
    c.skipSpace();
    const size_t start = c.at;
    while (!c.atEnd() && c.peek() != ',' && !std::isspace(static_cast<unsigned char>(c.peek())))
        ++c.at;
    const std::string word(c.text.substr(start, c.at - start));
    // The text still begins with the key "custom colors:", so the search must start behind the ON
    // or OFF word or it would find the key itself. The tridx field is passed over unread.
    const size_t colours = c.text.find("colors:", c.at);
    uint32_t parsed[4];
    bool coloursRead = colours != std::string_view::npos;
    if (coloursRead) {
        Cursor list{c.text, colours + 7};
        for (uint32_t &colour : parsed) {
            while (list.peek() == ',' || std::isspace(static_cast<unsigned char>(list.peek())))
                ++list.at;
            // After the first failure no further colour is read, and parsed, then only partly
            // filled, is not copied.
            coloursRead = coloursRead && list.colour(colour);
        }
    }
    if (coloursRead)
        std::copy(std::begin(parsed), std::end(parsed), handle.customColours);
    // ON takes effect only with four readable colours on the same line. A word that is neither ON,
    // OFF, 1 nor 0 leaves custom unchanged.
    if (word == "ON" || word == "1")
        handle.custom = coloursRead ? 1 : 0;
    else if (word == "OFF" || word == "0")
        handle.custom = 0;
    return 0;
}

int parseForced(vsub_handle &handle, Cursor c)
{
    c.skipSpace();
    const std::string_view word = c.text.substr(c.at);
    // The view has no terminating zero of its own, so its size bounds the comparison. The size
    // test is still needed: "o" or an empty word would match as a prefix.
    if (strncasecmp(word.data(), "on", word.size()) == 0 && word.size() == 2)
        handle.forced = -1;
    else if (strncasecmp(word.data(), "off", word.size()) == 0 && word.size() == 3)
        handle.forced = 0;
    else
        return -1;
    return 0;
}

std::string_view trimLineEnd(std::string_view line)
{
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
    return line;
}

}

// Returns a negative value when the line must end the index, and 0 when reading goes on. Keys are
// matched at the very start of the line, with case.
int vsubParseIndexLine(vsub_handle &handle, std::string_view line)
{
    if (line.empty() || line[0] == '\0' || line[0] == '\n' || line[0] == '\r' || line[0] == '#')
        return 0;
    line = trimLineEnd(line);
    // Gives 1 when the key does not match, which the parsers never return, so the chain below
    // stops at the first matching key whether its parser succeeds or fails.
    const auto key = [&](std::string_view name, int (*parse)(vsub_handle &, Cursor)) {
        return line.substr(0, name.size()) == name ? parse(handle, Cursor{line, name.size()}) : 1;
    };
    if (line.starts_with("langidx:"))
        return 0;
    if (line.starts_with("delay:"))
        return parseDelay(handle, line);
    int result;
    if ((result = key("id:", parseId)) != 1 || (result = key("palette:", parsePalette)) != 1
        || (result = key("timestamp:", parseTimestamp)) != 1
        || (result = key("custom colors:", parseCustomColours)) != 1
        || (result = key("forced subs:", parseForced)) != 1)
        return result;
    if (line.starts_with("size:"))
        return parsePair(Cursor{line, 5}, 'x', handle.width, handle.height);
    if (line.starts_with("org:"))
        return parsePair(Cursor{line, 4}, ',', handle.originX, handle.originY);
    // Unknown keys are passed over and do not end the index.
    return 0;
}

void vsubReadIndex(vsub_handle &handle, vsub_source &source)
{
    std::string line;
    line.reserve(4096);
    for (;;) {
        line.clear();
        int c;
        while ((c = vsub_stream_getc(source)) >= 0) {
            // The newline is kept, so a blank line is not empty and only the end of the source
            // leaves the line empty.
            line.push_back(char(c));
            if (c == '\n')
                break;
        }
        if (line.empty())
            return;
        // What earlier lines have set in the handle stays when a bad line ends the reading.
        if (vsubParseIndexLine(handle, line) < 0)
            return;
        // Tested after parsing, so a last line without a newline still counts.
        if (c < 0)
            return;
    }
}
