// A SAMI file as the SAMI parser reads it: the first byte picks the
// encoding (a position of the encodings menu), the second whether source
// line breaks become breaks; the rest is the file. The tracks that come out
// are looked up at a few times.
#include "Subtitle/ZSubtitleParser_SMI.h"
#include "TextEncodings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const auto menu = TextEncodings::menuTable();
    const TextEncodings::MenuEntry &entry = menu[data[0] % menu.size()];
    if (entry.isSeparator() || !entry.iconvName)
        return 0;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    const QString text = ZSubtitleParser::decodeText(bytes, entry.number);
    ZSubtitleParser_SMI parser(QUrl::fromLocalFile(QStringLiteral("/fuzz/input.smi")));
    const QVariantMap options{{ZSubtitleOptionStringEncoding, entry.number},
                              {ZSubtitleOptionReplaceNewLineWithBR, (data[1] & 1) != 0}};
    const std::optional<ZSubtitleList> tracks = parser.parseString(text, options, nullptr);
    if (!tracks)
        abort();  // the SAMI parser always answers a list
    for (const ZSubtitlePtr &track : *tracks) {
        if (track->isEmpty())
            abort();  // tracks without cues are left out
        const std::vector<ZSubtitleItemPtr> items = track->items();
        for (size_t i = 1; i < items.size(); ++i)
            if (items[i - 1]->beginTime() > items[i]->beginTime())
                abort();
        for (const float time : {0.0f, 1.5f, 60.0f})
            track->itemAtTime(time, 0);
    }
    return 0;
}
