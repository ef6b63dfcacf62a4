#pragma once
// The input of the subtitle file fuzz targets: the first byte picks the
// encoding (a position of the encodings menu); the bytes after the first
// headerSize are the file, decoded as the parsers' base decodes it.
#include "Shared/TextEncodings.h"
#include "Subtitle/ZSubtitleParser.h"

#include <cstddef>
#include <cstdint>
#include <optional>

struct SubtitleFuzzInput {
    int encoding;
    QString text;
};

// None when the input is shorter than its header or the byte picks no
// encoding (a separator of the menu).
inline std::optional<SubtitleFuzzInput> subtitleFuzzInput(const uint8_t *data, size_t size, size_t headerSize)
{
    if (size < headerSize || headerSize == 0)
        return std::nullopt;
    const auto menu = TextEncodings::menuTable();
    const TextEncodings::MenuEntry &entry = menu[data[0] % menu.size()];
    if (entry.isSeparator() || !entry.iconvName)
        return std::nullopt;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data + headerSize), qsizetype(size - headerSize));
    return SubtitleFuzzInput{entry.number, ZSubtitleParser::decodeText(bytes, entry.number)};
}
