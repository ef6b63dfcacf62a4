// A text subtitle file as the text parser reads it: the first byte picks
// the encoding (a position of the encodings menu), the second the movie's
// frame rate; the rest is the file. The track that comes out is looked up
// at a few times.
#include "Subtitle/ZSubtitleParser_TXT.h"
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
    const float fps = float(data[1] % 61);
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    const QString text = ZSubtitleParser::decodeText(bytes, entry.number);
    ZSubtitleParser_TXT parser(QUrl::fromLocalFile(QStringLiteral("/fuzz/input.srt")));
    const QVariantMap options{{ZSubtitleOptionStringEncoding, entry.number}, {ZSubtitleOptionMovieFps, fps}};
    const std::optional<ZSubtitleList> tracks = parser.parseString(text, options, nullptr);
    if (!tracks)
        return 0;
    for (const ZSubtitlePtr &track : *tracks) {
        const std::vector<ZSubtitleItemPtr> items = track->items();
        for (size_t i = 1; i < items.size(); ++i)
            if (items[i - 1]->beginTime() > items[i]->beginTime())
                abort();  // the cues must stay in begin order
        for (const float time : {0.0f, 1.5f, 60.0f, 3600.0f})
            for (int direction = -1; direction <= 1; ++direction)
                track->itemAtTime(time, direction);
        track->prevSubtitleTime(10.0f);
        track->nextSubtitleTime(10.0f);
    }
    return 0;
}
