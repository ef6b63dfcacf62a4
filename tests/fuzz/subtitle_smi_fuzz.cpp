// A SAMI file as the SAMI parser reads it: the first byte picks the
// encoding (a position of the encodings menu), the second whether source
// line breaks become breaks; the rest is the file. The tracks that come out
// are looked up at a few times.
#include "Subtitle/ZSubtitleParser_SMI.h"
#include "SubtitleFuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<SubtitleFuzzInput> input = subtitleFuzzInput(data, size, 2);
    if (!input)
        return 0;
    ZSubtitleParser_SMI parser(QUrl::fromLocalFile(QStringLiteral("/fuzz/input.smi")));
    const QVariantMap options{{ZSubtitleOptionStringEncoding, input->encoding},
                              {ZSubtitleOptionReplaceNewLineWithBR, (data[1] & 1) != 0}};
    const std::optional<ZSubtitleList> tracks = parser.parseString(input->text, options, nullptr);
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
