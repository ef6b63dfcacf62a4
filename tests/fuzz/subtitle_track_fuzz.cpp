// The add operations of a subtitle track driven by the input: each group of
// five bytes is one cue (its kind, and two 16-bit times in tenths of a
// second, 0xFFFF standing for an open end). After every add the cues must
// be in begin order; once closed, no cue may end before it begins.
#include "Subtitle/ZSubtitle.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

float timeAt(const uint8_t *data)
{
    const unsigned value = unsigned(data[0]) << 8 | data[1];
    return value == 0xFFFF ? -1.0f : float(value) / 10.0f;
}

void checkOrder(const ZSubtitle &track)
{
    const std::vector<ZSubtitleItemPtr> items = track.items();
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i - 1]->beginTime() > items[i]->beginTime())
            abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ZSubtitle track(QUrl::fromLocalFile(QStringLiteral("/fuzz/track.srt")));
    for (size_t at = 0; at + 5 <= size && track.itemCount() < 4096; at += 5) {
        const ZAttributedString text(QString::number(at / 5));
        const float begin = timeAt(data + at + 1);
        const float end = timeAt(data + at + 3);
        if (data[at] % 2 == 0)
            track.addString(text, begin, end);
        else if (begin >= 0)
            track.addString(data[at] % 4 == 1 ? text : ZAttributedString(), begin);
        checkOrder(track);
        track.indexAtTime(begin, int(data[at] % 3) - 1);
    }
    track.checkEndTimes();
    for (const ZSubtitleItemPtr &item : track.items())
        if (item->endTime() < item->beginTime())
            abort();
    return 0;
}
