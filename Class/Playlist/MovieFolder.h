#pragma once
// One folder as the playlist sees it: its entry names read once and sorted
// once in the folder browsers' order, and the subtitle files beside a movie
// found through a map of name prefixes rather than a search of the whole
// folder per movie. Safe on any thread, one thread at a time.
#include <QDir>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <unordered_map>
#include <vector>

class MovieFolder {
public:
    // names: the folder's entries as read, in any order.
    MovieFolder(const QDir &folder, QStringList names, const QStringList &subtitleExtensions);
    // Reads the folder; one that cannot be read has no entries.
    MovieFolder(const QDir &folder, const QStringList &subtitleExtensions);

    const QDir &folder() const { return _folder; }
    const QStringList &sortedNames() const { return _names; }

    // The subtitle files of this folder whose names start with the movie's
    // name without its extension (case-insensitively), in the subtitle order
    // of one movie (see sortSubtitleURLs).
    QList<QUrl> subtitleURLsForMovieName(const QString &movieName) const;

private:
    // The subtitle entries by their first `length` characters, case-folded;
    // made at the first movie name of that length.
    const QMultiHash<QString, qsizetype> &subtitlesByPrefix(qsizetype length) const;

    QDir _folder;
    QStringList _names;
    std::vector<qsizetype> _subtitleEntries;
    mutable std::unordered_map<qsizetype, QMultiHash<QString, qsizetype>> _subtitlesByPrefix;
};

// The order of the subtitle files of one movie: by the whole absolute string,
// case-insensitively, where the extensions differ, else the shorter first.
// That comparison is no strict weak ordering (with mixed extensions and
// lengths it can form a cycle), so each URL goes before the first one
// already placed that it orders before.
void sortSubtitleURLs(QList<QUrl> &urls);
