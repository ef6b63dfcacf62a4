#include "Playlist/Playlist.h"

#include "Platform/NotificationCenter.h"
#include "ZelvikApp.h"
#include "ZelvikFiles.h"
#include "ZelvikFunctions.h"
#include "ZelvikString.h"

#include <QCborArray>
#include <QCborValue>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

QStringList movieFileExtensions()
{
    return ZApp::supportedFileExtensionsWithPrefix(QStringLiteral("Movie-"));
}

QStringList subtitleFileExtensions()
{
    return ZApp::supportedFileExtensionsWithPrefix(QStringLiteral("Subtitle-"));
}

// A folder that cannot be listed lists as empty.
QStringList sortedListing(const QString &folder)
{
    return ZFileManager::sortedDirectoryContentsAtPath(folder).value_or(QStringList());
}

// The order of the subtitle files of one movie: by the whole string where
// the extensions differ, else the shorter first.
int compareSubtitleURLs(const QUrl &a, const QUrl &b)
{
    const QString left = absoluteString(a);
    const QString right = absoluteString(b);
    const QString leftExtension = QFileInfo(a.path()).suffix();
    const QString rightExtension = QFileInfo(b.path()).suffix();
    if (leftExtension.compare(rightExtension, Qt::CaseInsensitive) != 0)
        return left.compare(right, Qt::CaseInsensitive);
    return left.size() < right.size() ? -1 : left.size() > right.size() ? 1 : 0;
}

// The comparison above is not a strict weak ordering (with mixed extensions
// and lengths it can form a cycle), which std::sort must not be given. A
// stable insertion sort only needs each comparison to be answered: each URL
// goes before the first one already placed that it orders before.
void sortSubtitleURLs(QList<QUrl> &urls)
{
    for (qsizetype i = 1; i < urls.size(); ++i) {
        qsizetype j = 0;
        while (j < i && compareSubtitleURLs(urls[i], urls[j]) >= 0)
            ++j;
        urls.move(i, j);
    }
}

}

const PlaylistItemPtr &Playlist::itemAtIndex(int index) const
{
    return _array.at(size_t(index));
}

void Playlist::addFile(const QString &path, int option)
{
    insertFile(path, count(), option);
}

void Playlist::addFiles(const QStringList &paths)
{
    insertFiles(paths, count());
}

int Playlist::insertFile(const QString &path, int atIndex, int option)
{
    const QFileInfo info(path);
    if (!info.exists())
        return 0;
    const QStringList movieExtensions = movieFileExtensions();
    int inserted = 0;
    if (info.isDir()) {
        const QDir folder(info.absoluteFilePath());
        for (const QString &name : sortedListing(folder.path())) {
            const QString entryPath = folder.filePath(name);
            if (ZString::hasAnyExtension(entryPath, movieExtensions))
                insertURL(QUrl::fromLocalFile(entryPath), atIndex + inserted++);
        }
    } else if (option != InsertFileAlone) {
        const QFileInfo chosen(QDir::cleanPath(info.absoluteFilePath()));
        const QDir folder = chosen.dir();
        for (const QString &name : sortedListing(folder.path())) {
            const QString entryPath = folder.filePath(name);
            if (!ZString::hasAnyExtension(entryPath, movieExtensions))
                continue;
            const bool passes = option == InsertWholeFolder
                || (option == InsertMovieSeries && isMovieSeriesName(chosen.fileName(), name));
            if (!passes)
                continue;
            const QUrl url = QUrl::fromLocalFile(entryPath);
            insertURL(url, atIndex + inserted++);
            // The chosen file's own item becomes current, wherever it was put.
            if (name == chosen.fileName())
                _currentItem = itemWithMovieURL(url);
        }
    } else if (ZString::hasAnyExtension(path, movieExtensions)) {
        insertURL(QUrl::fromLocalFile(info.absoluteFilePath()), atIndex);
        inserted = 1;
    }
    postUpdated();
    return inserted;
}

void Playlist::insertFiles(const QStringList &paths, int atIndex)
{
    for (const QString &path : paths)
        atIndex += insertFile(path, atIndex, InsertFileAlone);
}

void Playlist::insertURLs(const QList<QUrl> &urls, int atIndex)
{
    for (const QUrl &url : urls)
        atIndex += insertFile(url.path(), atIndex, InsertFileAlone);
}

void Playlist::insertURL(const QUrl &url, int atIndex)
{
    if (containsMovieURL(url))
        return;
    auto item = std::make_shared<PlaylistItem>(url);
    if (url.isLocalFile())
        item->setSubtitleURLs(findSubtitleURLsForMoviePath(url.toLocalFile()));
    _array.insert(_array.begin() + std::clamp(atIndex, 0, count()), item);
    if (!currentItem())
        _currentItem = item;
    postUpdated();
}

bool Playlist::containsMovieURL(const QUrl &url) const
{
    return itemWithMovieURL(url) != nullptr;
}

PlaylistItemPtr Playlist::itemWithMovieURL(const QUrl &url) const
{
    for (const PlaylistItemPtr &item : _array) {
        if (item->isEqualToMovieURL(url))
            return item;
    }
    return nullptr;
}

QList<QUrl> Playlist::findSubtitleURLsForMoviePath(const QString &moviePath)
{
    const QFileInfo movie(moviePath);
    const QDir folder = movie.dir();
    const QString base = movie.completeBaseName();
    const QStringList subtitleExtensions = subtitleFileExtensions();
    QList<QUrl> urls;
    for (const QString &name : sortedListing(folder.path())) {
        if (ZString::hasAnyExtension(name, subtitleExtensions)
            && name.size() >= base.size()
            && name.left(base.size()).compare(base, Qt::CaseInsensitive) == 0)
            urls.append(QUrl::fromLocalFile(folder.filePath(name)));
    }
    sortSubtitleURLs(urls);
    return urls;
}

int Playlist::moveItemsAtIndexes(const std::set<int> &indexes, int toIndex)
{
    std::vector<int> valid;
    std::copy_if(indexes.begin(), indexes.end(), std::back_inserter(valid),
                 [this](int index) { return index >= 0 && index < count(); });
    const int below = int(std::count_if(valid.begin(), valid.end(), [toIndex](int index) { return index < toIndex; }));
    std::vector<PlaylistItemPtr> moved;
    for (int index : valid)
        moved.push_back(_array[size_t(index)]);
    for (auto it = valid.rbegin(); it != valid.rend(); ++it)
        _array.erase(_array.begin() + *it);
    const int newIndex = std::clamp(toIndex - below, 0, count());
    _array.insert(_array.begin() + newIndex, moved.begin(), moved.end());
    postUpdated();
    return newIndex;
}

void Playlist::removeItemsAtIndexes(const std::set<int> &indexes)
{
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
        if (*it >= 0 && *it < count())
            _array.erase(_array.begin() + *it);
    }
    if (indexOfItem(currentItem()) < 0)
        _currentItem.reset();
    postUpdated();
}

void Playlist::removeAllItems()
{
    _currentItem.reset();
    _array.clear();
    postUpdated();
}

void Playlist::addPlaylistItem(const PlaylistItemPtr &item)
{
    _array.push_back(item);
}

int Playlist::getindexWithItem(const PlaylistItemPtr &item) const
{
    if (!item)
        return -1;
    const QString name = item->movieURL().fileName();
    for (int i = 0; i < count(); ++i) {
        if (_array[size_t(i)]->movieURL().fileName() == name)
            return i;
    }
    return -1;
}

int Playlist::indexOfItem(const PlaylistItemPtr &item) const
{
    const auto it = std::find(_array.begin(), _array.end(), item);
    return item && it != _array.end() ? int(it - _array.begin()) : -1;
}

void Playlist::setCurrentItemAtIndex(int index)
{
    if (index >= 0 && index < count())
        _currentItem = _array[size_t(index)];
    else
        _currentItem.reset();
}

void Playlist::setNextItem()
{
    if (_array.empty()) {
        _currentItem.reset();
        return;
    }
    const int index = getindexWithItem(currentItem());
    if (index >= 0)
        _currentItem = _array[size_t((index + 1) % count())];
}

void Playlist::setPrevItem()
{
    if (_array.empty()) {
        _currentItem.reset();
        return;
    }
    const int index = getindexWithItem(currentItem());
    if (index > 0)
        _currentItem = _array[size_t(index - 1)];
}

QCborMap Playlist::encode() const
{
    QCborArray items;
    for (const PlaylistItemPtr &item : _array)
        items.append(item->encode());
    QCborMap archive;
    archive.insert(QStringLiteral("Array"), items);
    archive.insert(QStringLiteral("CurrentIndex"), qint32(indexOfItem(currentItem())));
    archive.insert(QStringLiteral("RepeatMode"), qint32(_repeatMode));
    return archive;
}

std::unique_ptr<Playlist> Playlist::decode(const QCborMap &archive)
{
    const QCborValue array = archive.value(QStringLiteral("Array"));
    if (!array.isArray())
        return nullptr;
    auto playlist = std::make_unique<Playlist>();
    const qint64 currentIndex = archive.value(QStringLiteral("CurrentIndex")).toInteger(-1);
    qint64 index = 0;
    for (const QCborValue &entry : array.toArray()) {
        // An entry without a movie URL is left out.
        PlaylistItemPtr item = PlaylistItem::decode(entry.toMap());
        if (item) {
            playlist->_array.push_back(item);
            if (index == currentIndex)
                playlist->_currentItem = item;
        }
        ++index;
    }
    playlist->_repeatMode = uint32_t(qint32(archive.value(QStringLiteral("RepeatMode")).toInteger()));
    playlist->postUpdated();
    return playlist;
}

QByteArray Playlist::archivedData() const
{
    return QCborValue(encode()).toCbor();
}

std::unique_ptr<Playlist> Playlist::fromArchivedData(const QByteArray &data)
{
    QCborParserError error;
    const QCborValue archive = QCborValue::fromCbor(data, &error);
    if (error.error != QCborError::NoError || !archive.isMap())
        return nullptr;
    return decode(archive.toMap());
}

void Playlist::postUpdated()
{
    NotificationCenter::defaultCenter().post(ZPlaylistUpdatedNotification, this);
}
