// A text subtitle file as the text parser reads it: the first byte picks
// the encoding (a position of the encodings menu), the second the movie's
// frame rate; the rest is the file. The track that comes out is looked up
// at a few times.
#include "Subtitle/ZSubtitleParser_TXT.h"
#include "SubtitleFuzzInput.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::optional<SubtitleFuzzInput> input = subtitleFuzzInput(data, size, 2);
    if (!input)
        return 0;
    const float fps = float(data[1] % 61);
    ZSubtitleParser_TXT parser(QUrl::fromLocalFile(QStringLiteral("/fuzz/input.srt")));
    const QVariantMap options{{ZSubtitleOptionStringEncoding, input->encoding}, {ZSubtitleOptionMovieFps, fps}};
    const std::optional<ZSubtitleList> tracks = parser.parseString(input->text, options, nullptr);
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
