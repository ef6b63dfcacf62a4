/*
 * Finds the subtitle files that belong to a movie: those whose names begin with the movie's name
 * without its last extension, ignoring case. The names are sorted and the subtitles among them
 * picked out once; lookups then use an index of name prefixes, built the first time a length is
 * asked for and kept for movies of equal name length.
 */
#include "Playlist/MovieFolder.h"
#include "Platform/FolderPath.h"

#include "Playlist/PlaylistItem.h"
#include "Shared/ZelvikFiles.h"
#include "Shared/ZelvikString.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// What the subtitle order compares, worked out once per URL.
struct SubtitleSortKey {
    QUrl url;
    QString string;
    QString extension;
};

// Keys of one extension go by length, others by text, which can form a circle: "b.srt" precedes
// "aa.srt", that precedes "ab.ass", and that precedes "b.srt".
int compareSubtitleKeys(const SubtitleSortKey &a, const SubtitleSortKey &b)
{
    if (a.extension.compare(b.extension, Qt::CaseInsensitive) != 0)
        return a.string.compare(b.string, Qt::CaseInsensitive);
    return a.string.size() < b.string.size() ? -1 : a.string.size() > b.string.size() ? 1 : 0;
}

}

MovieFolder::MovieFolder(const QDir &folder, QStringList names, const QStringList &subtitleExtensions)
    : _folder(folder), _names(std::move(names))
{
    ZFileManager::sortDirectoryContents(_names);
    for (qsizetype i = 0; i < _names.size(); ++i) {
        // Entries are positions in the sorted names, so they are collected after the sort.
        if (ZString::hasAnyExtension(_names[i], subtitleExtensions))
            _subtitleEntries.push_back(i);
    }
}

MovieFolder::MovieFolder(const QDir &folder, const QStringList &subtitleExtensions)
    : MovieFolder(folder, ZFileManager::directoryContentsAtPath(folder.path()).value_or(QStringList()),
                  subtitleExtensions)
{
}

const QMultiHash<QString, qsizetype> &MovieFolder::subtitlesByPrefix(qsizetype length) const
{
    auto found = _subtitlesByPrefix.find(length);
    if (found != _subtitlesByPrefix.end())
        return found->second;
    QMultiHash<QString, qsizetype> &prefixes = _subtitlesByPrefix[length];
    for (qsizetype entry : _subtitleEntries) {
        const QString &name = _names[entry];
        // A shorter name cannot match, and left would return it whole, under a key of the wrong
        // length.
        if (name.size() >= length)
            prefixes.insert(name.left(length).toCaseFolded(), entry);
    }
    return prefixes;
}

QList<QUrl> MovieFolder::subtitleURLsForMovieName(const QString &movieName) const
{
    if (_subtitleEntries.empty())
        return {};
    const QString base = QFileInfo(movieName).completeBaseName();
    QList<qsizetype> entries = subtitlesByPrefix(base.size()).values(base.toCaseFolded());
    // The folder's order, which the subtitle order starts from.
    std::sort(entries.begin(), entries.end());
    QList<QUrl> urls;
    urls.reserve(qsizetype(entries.size()));
    for (qsizetype entry : entries)
        urls.append(QUrl::fromLocalFile(pathInFolder(_folder.path(), _names[entry])));
    sortSubtitleURLs(urls);
    return urls;
}

void sortSubtitleURLs(QList<QUrl> &urls)
{
    std::vector<SubtitleSortKey> keys;
    keys.reserve(size_t(urls.size()));
    for (const QUrl &url : urls)
        keys.push_back({url, absoluteString(url), QFileInfo(url.path()).suffix()});
    // An insertion by hand, since std::sort requires a consistent order. Each key goes before the
    // first one it precedes, and equal keys keep their order, so the result depends on the order
    // at the start.
    for (size_t i = 1; i < keys.size(); ++i) {
        size_t j = 0;
        while (j < i && compareSubtitleKeys(keys[i], keys[j]) >= 0)
            ++j;
        std::rotate(keys.begin() + ptrdiff_t(j), keys.begin() + ptrdiff_t(i), keys.begin() + ptrdiff_t(i) + 1);
    }
    for (size_t i = 0; i < keys.size(); ++i)
        urls[qsizetype(i)] = keys[i].url;
}
