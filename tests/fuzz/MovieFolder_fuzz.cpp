// A folder listing's names, one a line: sorting them and matching the
// subtitle files to every name.
#include "Playlist/MovieFolder.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList names =
        QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(u'\n');
    const MovieFolder folder(QDir(QStringLiteral("/card")), names,
                             {QStringLiteral("srt"), QStringLiteral("smi"), QStringLiteral("ass")});
    for (const QString &name : folder.sortedNames())
        folder.subtitleURLsForMovieName(name);
    return 0;
}
