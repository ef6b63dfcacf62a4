// A Matroska file as the Matroska subtitle parser reads it: written to a
// file, its tracks are read, then the background read runs to its end.
#include "Subtitle/ZSubtitleParser_MKV.h"

#include <QFile>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// libebml and libmatroska are built without frame pointers, so ASan's fast
// unwinder stops at the first of their frames: a leak libebml makes (see
// tests/lsan.supp) then shows only a libmatroska frame, and its suppression
// matches or not by chance. Unwinding fully at each allocation makes the
// stack, and so the run, the same every time. Options set in ASAN_OPTIONS
// still apply beside this one.
extern "C" const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = QStringLiteral("/tmp/subtitle_mkv_fuzz-%1.mkv").arg(getpid());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        abort();
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    ZSubtitleParser_MKV parser(QUrl::fromLocalFile(path));
    const std::optional<ZSubtitleList> tracks = parser.parseWithOptions({}, nullptr);
    if (!tracks)
        abort();  // the Matroska parser always answers a list
    if (!parser.waitUntilLoaded(60000))
        abort();  // the background read must end
    for (const ZSubtitlePtr &track : *tracks)
        track->itemAtTime(1.0f, 0);
    return 0;
}
