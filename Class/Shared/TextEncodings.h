#pragma once
// Text encodings by their string-encoding numbers (the numbering of the
// "SubtitleEncoding" setting and of the subtitle parsers' "stringEncoding"
// option), the order of the encodings menu, and decoding through iconv.
// Safe on any thread.
#include <QByteArray>
#include <QString>
#include <optional>
#include <span>

namespace TextEncodings {

inline constexpr int UTF8 = 0x8000100;
inline constexpr int UTF16 = 0x100;
inline constexpr int DOSKorean = 0x422;

// One position of the encodings menu: a separator (number -1, no title) or
// an encoding with its menu title and the iconv converter that decodes it
// (none where no converter exists for that encoding).
struct MenuEntry {
    int number;
    const char *title;
    const char *iconvName;

    bool isSeparator() const { return number < 0; }
};

// The 53 positions of the encodings menu, in order.
std::span<const MenuEntry> menuTable();

// The iconv converter's name for an encoding number; none when unknown.
const char *iconvName(int encoding);

// True when this system's iconv can decode the encoding.
bool isAvailable(int encoding);

// The text of bytes in the encoding; none when the encoding is unknown or
// unavailable, or when the bytes are not valid in it. A leading byte-order
// mark is dropped; UTF-16 without one is read as little-endian.
std::optional<QString> decode(const QByteArray &bytes, int encoding);

// The text of every valid sequence of the bytes in the encoding, in order:
// an invalid sequence is dropped alone, one byte at a time (two for UTF-16),
// and an incomplete one at the end is dropped. UTF-16 takes its byte order
// from a leading byte-order mark, little-endian without one. None when the
// encoding is unknown or unavailable.
std::optional<QString> decodeDroppingInvalid(const QByteArray &bytes, int encoding);

}
