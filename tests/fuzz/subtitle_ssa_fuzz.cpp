// An SSA or ASS script as the SSA parser reads it: the first byte picks the
// encoding (a position of the encodings menu); the rest is the file. The
// same text is also read as the styles and one block of a Matroska track.
#include "Subtitle/ZSubtitleParser_SSA.h"
#include "SubtitleFuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<SubtitleFuzzInput> input = subtitleFuzzInput(data, size, 1);
    if (!input)
        return 0;
    const QString &text = input->text;

    ZSubtitleParser_SSA parser(QUrl::fromLocalFile(QStringLiteral("/fuzz/input.ass")));
    const std::optional<ZSubtitleList> tracks =
        parser.parseString(text, {{ZSubtitleOptionStringEncoding, input->encoding}}, nullptr);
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
