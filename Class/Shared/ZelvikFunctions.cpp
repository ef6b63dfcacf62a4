#include "ZelvikFunctions.h"

#include "Platform/FileSystemName.h"
#include "ZelvikApp.h"
#include "ZelvikString.h"

#include <QMimeData>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

namespace {

std::atomic<int> systemVersionClass{0};

// x moved half a step away from zero, scaled and truncated toward zero. A
// value beyond the 32-bit range (or not a number) has no finer digits to
// round in single precision and comes back as it is.
float roundToStep(float x, float half, float scale)
{
    const float scaled = (x >= 0 ? x + half : x - half) * scale;
    if (!(std::fabs(scaled) < 2147483648.0f))
        return x;
    return static_cast<float>(static_cast<int32_t>(scaled)) / scale;
}

char16_t asciiUpper(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? u - (u'a' - u'A') : u;
}

bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

}

int detectSystemVersion()
{
    systemVersionClass = 2;
    return 2;
}

int systemVersion()
{
    return systemVersionClass;
}

bool isSystemVersion10_4()
{
    return systemVersionClass == 1;
}

QStringList defaultDragTypes()
{
    return {QString::fromLatin1(ZURIListDragType), QString::fromLatin1(ZPlaylistItemDataType)};
}

namespace {

// The entries of the drag's "text/uri-list" as it carries them: Qt's own
// reading of the list (QMimeData::urls) turns the %XX escapes of bytes
// that are not UTF-8 into U+FFFD.
QList<QByteArray> draggedURIs(const QMimeData *data)
{
    QList<QByteArray> uris;
    if (!data)
        return uris;
    for (const QByteArray &line : data->data(QString::fromLatin1(ZURIListDragType)).split('\n')) {
        const QByteArray uri = line.trimmed();
        if (!uri.isEmpty() && !uri.startsWith('#'))
            uris.append(uri);
    }
    return uris;
}

}

QStringList draggedFilePaths(const QMimeData *data)
{
    QStringList paths;
    for (const QByteArray &uri : draggedURIs(data))
        if (const std::optional<QString> path = FileSystemName::pathFromFileURI(uri))
            paths.append(*path);
    return paths;
}

int dragActionFromPasteboard(const QMimeData *data, bool forMovieView)
{
    if (!data)
        return ZDragActionNone;
    if (data->hasFormat(QString::fromLatin1(ZURIListDragType))) {
        const QStringList paths = draggedFilePaths(data);
        // A list with no file offers only the URL type, which is refused.
        if (!draggedURIs(data).isEmpty() && paths.isEmpty())
            return ZDragActionNone;
        const QStringList subtitleExtensions = ZApp::supportedFileExtensionsWithPrefix(QStringLiteral("Subtitle-"));
        const bool allSubtitles = std::all_of(paths.begin(), paths.end(), [&](const QString &path) {
            return ZString::hasAnyExtension(path, subtitleExtensions);
        });
        if (allSubtitles)
            return ZDragActionSubtitles;
        return forMovieView ? ZDragActionOpenMovies : ZDragActionAddMovies;
    }
    if (data->hasFormat(QString::fromLatin1(ZPlaylistItemDataType)))
        return ZDragActionPlaylistRows;
    return ZDragActionNone;
}

float roundToTenths(float x)
{
    return roundToStep(x, 0.05f, 10.0f);
}

float roundToHundredths(float x)
{
    return roundToStep(x, 0.005f, 100.0f);
}

float roundToHalfTenths(float x)
{
    const float a = roundToTenths(x);
    const float d = x - a;
    if (std::fabs(d) < 0.025f)
        return a;
    return d > 0 ? a + 0.05f : a - 0.05f;
}

bool isMovieSeriesName(const QString &a, const QString &b)
{
    if (a == b || a.isEmpty() || b.isEmpty())
        return true;
    const qsizetype shorter = std::min(a.size(), b.size());
    for (qsizetype p = 0; p < shorter; ++p) {
        const char16_t ca = asciiUpper(a[p]), cb = asciiUpper(b[p]);
        if (ca != cb)
            return p > 4 || (isAsciiDigit(ca) && isAsciiDigit(cb));
    }
    return true;
}

QString timeStringFromSeconds(float seconds)
{
    // Not-a-number shows as zero and times beyond the 32-bit range as the
    // largest one, rather than an undefined conversion.
    const float magnitude = std::isnan(seconds) ? 0.0f : std::fabs(seconds);
    const int32_t s = magnitude < 2147483648.0f ? static_cast<int32_t>(magnitude)
                                                : std::numeric_limits<int32_t>::max();
    return QString::asprintf(seconds < 0 ? "-%02d:%02d:%02d" : "%02d:%02d:%02d", s / 3600, (s / 60) % 60, s % 60);
}

QList<QUrl> fileURLsFromPaths(const QStringList &paths)
{
    QList<QUrl> urls;
    urls.reserve(paths.size());
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}
