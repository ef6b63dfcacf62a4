#pragma once
// What inserting paths into a playlist offers it, worked out apart from the
// playlist. Making the insertion reads every folder it needs once (names
// only); offers() then sorts each folder once, picks its movie files and
// matches their subtitle files by name. offers() touches nothing but the
// insertion itself, so it may run on a worker thread while the insertion is
// left alone there.
#include <QDir>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QUrl>

#include <vector>

// One movie file offered for insertion, with the subtitle files beside it.
struct PlaylistOffer {
    QUrl movieURL;
    QList<QUrl> subtitleURLs;
    // The file the user chose with its series or folder: it becomes current.
    bool chosen = false;
};

class PlaylistInsertion {
public:
    // option (Playlist::InsertOption) applies to each path that is a file;
    // a folder offers its movie files whatever the option.
    PlaylistInsertion(const QStringList &paths, int option);

    // Some path names an existing file or folder.
    bool namesAnything() const { return _namesAnything; }
    // offers() gives at least one movie file.
    bool offersAnything() const { return _offersAnything; }
    // The entries of the folders read and the files given: the number of
    // names offers() goes through.
    qsizetype entryCount() const { return _entryCount; }

    // The movie files in insertion order: the paths in order, a folder's
    // movies sorted by name. Duplicates are left to the playlist.
    std::vector<PlaylistOffer> offers() const;

private:
    struct Source {
        enum Kind { File, Folder, Series };
        Kind kind;
        QDir folder;
        // The file's path (File only).
        QString path;
        // The file's name, or the chosen file's name; empty for a folder.
        QString name;
    };

    // Reads the folder unless it was read already; its names.
    const QStringList &readFolder(const QDir &folder);
    bool holdsMovieFile(const QStringList &names) const;

    std::vector<Source> _sources;
    // The folders' entries as read, by folder path.
    QHash<QString, QStringList> _entries;
    QStringList _movieExtensions;
    QStringList _subtitleExtensions;
    bool _namesAnything = false;
    bool _offersAnything = false;
    qsizetype _entryCount = 0;
};
