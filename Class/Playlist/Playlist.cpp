/*
 * Keeps the ordered list of shared items and a weak pointer to the current one. Paths go through a
 * PlaylistInsertion, which turns them into offers, and insertOffers merges those into the list in
 * one pass; insertURL builds a single offer itself and ends in the same merge. Two URLs are one
 * movie when their absolute strings match, while stepping to the next or previous item finds its
 * place by file name. encode and decode carry the list, the current index and the repeat mode
 * through CBOR.
 */
#include "Playlist/Playlist.h"

#include "Platform/NotificationCenter.h"
#include "Playlist/MovieFolder.h"
#include "Shared/ZelvikApp.h"

#include <QCborArray>
#include <QCborValue>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

const PlaylistItemPtr &Playlist::itemAtIndex(int index) const
{
    // at() checks the bound: an index past the end, or a negative one turned into a huge size_t,
    // throws std::out_of_range.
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
    return insert(PlaylistInsertion({path}, option), atIndex);
}

void Playlist::insertFiles(const QStringList &paths, int atIndex)
{
    insert(PlaylistInsertion(paths, InsertFileAlone), atIndex);
}

void Playlist::insertURLs(const QList<QUrl> &urls, int atIndex)
{
    QStringList paths;
    paths.reserve(urls.size());
    // The path part alone is kept, so scheme and host are gone and the insertion looks the path up
    // in the file system.
    for (const QUrl &url : urls)
        paths << url.path();
    insertFiles(paths, atIndex);
}

int Playlist::insert(const PlaylistInsertion &insertion, int atIndex)
{
    if (!insertion.namesAnything())
        return 0;
    const std::vector<PlaylistOffer> offers = insertion.offers();
    // An empty set of offers goes on as well, so a path that exists but yields no movie still
    // posts an update.
    insertOffers(offers, atIndex);
    return int(offers.size());
}

void Playlist::insertURL(const QUrl &url, int atIndex)
{
    // Tested first so that a duplicate costs no folder listing and posts no update.
    if (containsMovieURL(url))
        return;
    PlaylistOffer offer{url, {}, false};
    if (url.isLocalFile())
        offer.subtitleURLs = findSubtitleURLsForMoviePath(url.toLocalFile());
    insertOffers({offer}, atIndex);
}

// With the list A, B, C, atIndex 1 and the offers B and X, B takes position 1 and is skipped, X
// gets position 2, so A and B are copied ahead of it and C follows: A, B, X, C.
void Playlist::insertOffers(const std::vector<PlaylistOffer> &offers, int atIndex)
{
    // The first item of each movie, as the duplicate test and the chosen
    // file's lookup see the list.
    QHash<QString, PlaylistItemPtr> itemsByURL;
    itemsByURL.reserve(qsizetype(_array.size() + offers.size()));
    // The list itself may hold a movie twice, through addPlaylistItem or decode; the first one
    // answers, as in itemWithMovieURL.
    for (const PlaylistItemPtr &item : _array) {
        const QString key = absoluteString(item->movieURL());
        if (!itemsByURL.contains(key))
            itemsByURL.insert(key, item);
    }

    // Each offer goes at the running index, which also advances past a
    // movie already in the list; the items in between keep their order.
    std::vector<PlaylistItemPtr> merged;
    merged.reserve(_array.size() + offers.size());
    size_t kept = 0;
    size_t target = size_t(std::max(atIndex, 0));
    for (const PlaylistOffer &offer : offers) {
        const size_t at = target++;
        const QString key = absoluteString(offer.movieURL);
        if (const auto found = itemsByURL.constFind(key); found != itemsByURL.constEnd()) {
            if (offer.chosen)
                _currentItem = *found;
            continue;
        }
        auto item = std::make_shared<PlaylistItem>(offer.movieURL);
        item->setSubtitleURLs(offer.subtitleURLs);
        // Entered at once, so that a second offer of the same movie in this call is skipped too.
        itemsByURL.insert(key, item);
        // Stops early when the old list runs out, which is how an index beyond the end appends.
        while (merged.size() < at && kept < _array.size())
            merged.push_back(_array[kept++]);
        merged.push_back(item);
        if (!currentItem() || offer.chosen)
            _currentItem = item;
    }
    merged.insert(merged.end(), _array.begin() + ptrdiff_t(kept), _array.end());
    _array = std::move(merged);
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
    // Lists the folder anew at each call; for many movies of one folder a PlaylistInsertion reads
    // it once.
    const MovieFolder folder(movie.dir(), ZApp::supportedFileExtensionsWithPrefix(QStringLiteral("Subtitle-")));
    return folder.subtitleURLsForMovieName(movie.fileName());
}

// Moving rows 1 and 3 of A, B, C, D, E to row 4: both lie below 4, so the target drops by 2 once
// they are taken out, and B and D go in at index 2 of A, C, E. The result is A, C, B, D, E and 2
// is returned. Indexes outside the list are ignored.
int Playlist::moveItemsAtIndexes(const std::set<int> &indexes, int toIndex)
{
    std::vector<int> valid;
    std::copy_if(indexes.begin(), indexes.end(), std::back_inserter(valid),
                 [this](int index) { return index >= 0 && index < count(); });
    const int below = int(std::count_if(valid.begin(), valid.end(), [toIndex](int index) { return index < toIndex; }));
    std::vector<PlaylistItemPtr> moved;
    for (int index : valid)
        moved.push_back(_array[size_t(index)]);
    // From the highest index down, so that an erase does not shift the positions still to be
    // erased.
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
    // Other playlists may still hold the removed item, so the weak pointer would not empty by
    // itself; it has to be reset here.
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
    // The file name alone decides, not the folder, so an item that is not in this list can still
    // find its place by a namesake.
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
    // The remainder wraps: with three items, index 2 gives 3 % 3 = 0. A current item without a
    // match stays as it is.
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
    // No wrapping in this direction: at index 0, or without a match, the current item stays.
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
    // This is -1 when there is no current item or it is not in this list; decode then matches no
    // entry and leaves the current item empty.
    archive.insert(QStringLiteral("CurrentIndex"), qint32(indexOfItem(currentItem())));
    archive.insert(QStringLiteral("RepeatMode"), qint32(_repeatMode));
    return archive;
}

namespace {

// An integer of the archive; a number written as a double counts when it
// fits (Qt's own conversion of an out-of-range double is undefined).
qint64 archivedInteger(const QCborValue &value, qint64 otherwise)
{
    if (value.isInteger())
        return value.toInteger();
    if (!value.isDouble())
        return otherwise;
    const double number = value.toDouble();
    // Written as a negated range so that NaN, which fails both comparisons, is refused too; 9.0e18
    // lies just inside the 64-bit limit of about 9.22e18.
    if (!(number >= -9.0e18 && number <= 9.0e18))
        return otherwise;
    return qint64(number);
}

}

std::unique_ptr<Playlist> Playlist::decode(const QCborMap &archive)
{
    const QCborValue array = archive.value(QStringLiteral("Array"));
    if (!array.isArray())
        return nullptr;
    auto playlist = std::make_unique<Playlist>();
    const qint64 currentIndex = archivedInteger(archive.value(QStringLiteral("CurrentIndex")), -1);
    qint64 index = 0;
    for (const QCborValue &entry : array.toArray()) {
        // An entry without a movie URL is left out.
        PlaylistItemPtr item = PlaylistItem::decode(entry.toMap());
        if (item) {
            playlist->_array.push_back(item);
            if (index == currentIndex)
                playlist->_currentItem = item;
        }
        // Counts left-out entries too, because CurrentIndex refers to positions in the archive:
        // with an unusable entry followed by A and B, an index of 2 makes B current although it
        // ends up at position 1.
        ++index;
    }
    // Reverses encode's cast to a signed 32-bit number. A missing or non-numeric value gives 0,
    // which is RepeatOff; the number is not compared with the enum.
    playlist->_repeatMode = uint32_t(qint32(archivedInteger(archive.value(QStringLiteral("RepeatMode")), 0)));
    // Posted when the list is complete but before the caller has received the pointer.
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
