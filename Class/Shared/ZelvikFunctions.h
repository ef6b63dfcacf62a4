#pragma once
// Plain helpers shared by the controller, the views and the panels: the
// system version class, drag types and drop kinds, rounding of setting
// values, movie-series names, time strings and file URLs.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

class QMimeData;

// The system version class: 0 before 10.4, 1 for 10.4, 2 for later systems.
// Linux has no such system file, so detection always gives 2.
int detectSystemVersion();
int systemVersion();
bool isSystemVersion10_4();

// Drag types. The file-names type and the URL type both travel as a URI list:
// its local file URLs are the file names, its other URLs the URL type.
// Playlist rows travel under a private MIME type.
inline constexpr const char *ZURIListDragType = "text/uri-list";
inline constexpr const char *ZPlaylistItemDataType = "application/x-ZPlaylistItemDataType";

// The MIME types the movie view and the playlist window accept.
QStringList defaultDragTypes();

// The paths of the local files a drag offers, names that are not UTF-8
// among them (as FileSystemName carries them).
QStringList draggedFilePaths(const QMimeData *data);

// Drop kinds.
enum ZDragAction {
    ZDragActionNone = 0,
    ZDragActionOpenMovies = 1,
    ZDragActionAddMovies = 2,
    ZDragActionSubtitles = 3,
    ZDragActionAddSubtitles = 4,  // derived by the movie view from 3 with a modifier
    ZDragActionPlaylistRows = 5,
};

// The kind of a drop: files of which some are not subtitles give 1 on the
// movie view and 2 elsewhere, files that are all subtitles (or none) give 3,
// playlist rows 5, anything else (a drag of URLs only) 0.
int dragActionFromPasteboard(const QMimeData *data, bool forMovieView);

// Rounding of setting values in single precision, half away from zero.
float roundToTenths(float x);
float roundToHundredths(float x);
float roundToHalfTenths(float x);  // to steps of 0.05

// True when two file names look like parts of one series: equal, one empty,
// one a prefix of the other, first difference after position 4, or two digits
// at the first difference.
bool isMovieSeriesName(const QString &a, const QString &b);

// "HH:MM:SS" of the whole seconds (truncated toward zero), "-" before a
// negative time; hours are not wrapped.
QString timeStringFromSeconds(float seconds);

// What the time fields show when no movie is open.
inline constexpr const char *ZNoMovieTimeString = "--:--:--";

QList<QUrl> fileURLsFromPaths(const QStringList &paths);
