/*
 * Turns paths into movie offers in two steps. The constructor touches the disk: it looks up the
 * paths, lists each folder involved once and records a source for every path it can use. offers()
 * then works from the stored names alone, building one MovieFolder per folder and walking the
 * sources in their order. The flags and the entry count are settled during construction, so a
 * caller can ask for them before starting the longer step.
 */
#include "Playlist/PlaylistInsertion.h"
#include "Platform/FolderPath.h"

#include "Playlist/MovieFolder.h"
#include "Platform/FileSystemName.h"
#include "Platform/SafeFileWrite.h"
#include "Playlist/Playlist.h"
#include "Shared/ZelvikApp.h"
#include "Shared/ZelvikFiles.h"
#include "Shared/ZelvikFunctions.h"
#include "Shared/ZelvikString.h"

#include <QFileInfo>

#include <algorithm>
#include <map>

PlaylistInsertion::PlaylistInsertion(const QStringList &paths, int option)
    : _movieExtensions(ZApp::supportedFileExtensionsWithPrefix(QStringLiteral("Movie-"))),
      _subtitleExtensions(ZApp::supportedFileExtensionsWithPrefix(QStringLiteral("Subtitle-")))
{
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const std::optional<struct stat> status = FileSystemName::status(path);
        if (!status)
            continue;
        // Set for anything that exists, even a file whose extension makes it no source below.
        _namesAnything = true;
        if (S_ISDIR(status->st_mode)) {
            _sources.push_back({Source::Folder, QDir(info.absoluteFilePath()), {}, {}});
            const bool holdsMovies = holdsMovieFile(readFolder(_sources.back().folder));
            _offersAnything = _offersAnything || holdsMovies;
        } else if (option == Playlist::InsertMovieSeries || option == Playlist::InsertWholeFolder) {
            // Normalised, so that the chosen name compares equal to the
            // same name as the folder's listing gives it.
            const QFileInfo chosen(QDir::cleanPath(info.absoluteFilePath()));
            _sources.push_back({option == Playlist::InsertMovieSeries ? Source::Series : Source::Folder,
                                chosen.dir(), {}, chosen.fileName()});
            // The reference points into _entries and may not outlive the next folder inserted
            // there, so it is used up within this branch.
            const QStringList &names = readFolder(_sources.back().folder);
            // The chosen file is of its own series.
            const bool offersMovies = option == Playlist::InsertMovieSeries
                                          ? ZString::hasAnyExtension(chosen.fileName(), _movieExtensions)
                                          : holdsMovieFile(names);
            _offersAnything = _offersAnything || offersMovies;
        } else if (option == Playlist::InsertFileAlone && ZString::hasAnyExtension(path, _movieExtensions)) {
            const QString moviePath = info.absoluteFilePath();
            _sources.push_back({Source::File, QFileInfo(moviePath).dir(), moviePath, QFileInfo(moviePath).fileName()});
            // Read for the subtitle files beside it.
            readFolder(_sources.back().folder);
            // The file counts in addition to its folder's entries: one movie from a folder of 10
            // names makes 11, a second one from there 12, as the folder is counted at its first
            // read only.
            ++_entryCount;
            _offersAnything = true;
        }
    }
}

// The key is the path as the QDir spells it, so offers() has to look a folder up by folder.path()
// as well.
const QStringList &PlaylistInsertion::readFolder(const QDir &folder)
{
    const QString path = folder.path();
    auto found = _entries.constFind(path);
    if (found == _entries.constEnd()) {
        // A folder that cannot be listed lists as empty.
        found = _entries.insert(path, ZFileManager::directoryContentsAtPath(path).value_or(QStringList()));
        _entryCount += found->size();
        // What a save killed in this folder (the recorder's settings of a
        // card) left behind goes now that the folder is used again.
        SafeFileWrite::removeStaleTemporaryFilesAmong(path, *found);
    }
    return *found;
}

bool PlaylistInsertion::holdsMovieFile(const QStringList &names) const
{
    return std::any_of(names.begin(), names.end(),
                       [this](const QString &name) { return ZString::hasAnyExtension(name, _movieExtensions); });
}

// Sources of the same folder share one MovieFolder, so its sorted names and prefix maps are made
// once however many files of it were given.
std::vector<PlaylistOffer> PlaylistInsertion::offers() const
{
    std::map<QString, MovieFolder> folders;
    const auto movieFolder = [&](const QDir &folder) -> const MovieFolder & {
        const QString path = folder.path();
        auto found = folders.find(path);
        if (found == folders.end())
            found = folders.try_emplace(path, folder, _entries.value(path), _subtitleExtensions).first;
        return found->second;
    };
    std::vector<PlaylistOffer> offers;
    for (const Source &source : _sources) {
        const MovieFolder &folder = movieFolder(source.folder);
        if (source.kind == Source::File) {
            // Not marked as chosen: a file added alone becomes current only when the playlist has
            // no current item.
            offers.push_back({QUrl::fromLocalFile(source.path), folder.subtitleURLsForMovieName(source.name), false});
            continue;
        }
        for (const QString &name : folder.sortedNames()) {
            if (!ZString::hasAnyExtension(name, _movieExtensions))
                continue;
            if (source.kind == Source::Series && !isMovieSeriesName(source.name, name))
                continue;
            // The chosen name is compared exactly, case included. A source that came from a folder
            // path has no name, so none of its movies is marked.
            offers.push_back({QUrl::fromLocalFile(pathInFolder(source.folder.path(), name)), folder.subtitleURLsForMovieName(name),
                              !source.name.isEmpty() && name == source.name});
        }
    }
    return offers;
}
