// An SSA or ASS script as the SSA parser reads it: the first byte picks the
// encoding (a position of the encodings menu); the rest is the file. The
// same text is also read as the styles and one block of a Matroska track.
#include "Subtitle/ZSubtitleParser_SSA.h"
#include "TextEncodings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const auto menu = TextEncodings::menuTable();
    const TextEncodings::MenuEntry &entry = menu[data[0] % menu.size()];
    if (entry.isSeparator() || !entry.iconvName)
        return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString text = ZSubtitleParser::decodeText(bytes, entry.number);

    ZSubtitleParser_SSA parser(QUrl::fromLocalFile(QStringLiteral("/fuzz/input.ass")));
    const std::optional<ZSubtitleList> tracks =
        parser.parseString(text, {{ZSubtitleOptionStringEncoding, entry.number}}, nullptr);
    if (!tracks || tracks->size() > 1)
        abort();  // one track or none
    for (const ZSubtitlePtr &track : *tracks) {
        const std::vector<ZSubtitleItemPtr> items = track->items();
        for (size_t i = 1; i < items.size(); ++i)
            if (items[i - 1]->beginTime() > items[i]->beginTime() || items[i]->endTime() < items[i]->beginTime())
                abort();
    }

    ZSubtitleParser_SSA blocks(QUrl::fromLocalFile(QStringLiteral("/fuzz/input.mkv")));
    blocks.setStyles(1, text);
    blocks.parseSubtitleString(1, text);
    return 0;
}
