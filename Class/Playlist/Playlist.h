#pragma once
// An ordered list of playlist items with one current item and a repeat mode.
// Files, folders and the parts of a movie series are added by path; the
// subtitle files beside a movie come with it. Every change of membership or
// order posts ZPlaylistUpdatedNotification (sender: the playlist) on the
// calling thread, once per call. Main thread only; what an insertion offers
// can be worked out elsewhere (PlaylistInsertion) and inserted here.
#include "Playlist/PlaylistInsertion.h"
#include "Playlist/PlaylistItem.h"

#include <QByteArray>
#include <QStringList>

#include <cstdint>
#include <set>
#include <vector>

inline constexpr char ZPlaylistUpdatedNotification[] = "ZPlaylistUpdatedNotification";

class Playlist {
public:
    // What insertFile adds besides a folder's movies.
    enum InsertOption {
        InsertFileAlone = 0,
        InsertMovieSeries = 1,      // the movie files of the file's folder in its series
        InsertWholeFolder = 2,      // every movie file of the file's folder
    };
    // The repeat modes, stored and archived; moving to the next item always wraps.
    enum RepeatMode : uint32_t { RepeatOff = 0, RepeatAll = 1, RepeatOne = 2 };

    Playlist() = default;
    Playlist(const Playlist &) = delete;
    Playlist &operator=(const Playlist &) = delete;

    int count() const { return int(_array.size()); }
    // The index must be below count.
    const PlaylistItemPtr &itemAtIndex(int index) const;

    void addFile(const QString &path, int option);
    void addFiles(const QStringList &paths);
    // Returns the number of movie files offered for insertion; an index
    // beyond the end appends.
    int insertFile(const QString &path, int atIndex, int option);
    void insertFiles(const QStringList &paths, int atIndex);
    void insertURLs(const QList<QUrl> &urls, int atIndex);
    // Skips a movie already in the list.
    void insertURL(const QUrl &url, int atIndex);
    // Inserts the offered movies as one by one at a running index from
    // atIndex (a negative one counts as 0) that advances past each offer,
    // skipped or not; a movie already in the list or offered before is
    // skipped. A new item becomes current when there is none, the chosen
    // file's item (new or already there) in any case. Linear in the list's
    // and the offers' length; posts one update.
    void insertOffers(const std::vector<PlaylistOffer> &offers, int atIndex);
    // insertOffers with the insertion's offers when it names anything (no
    // update otherwise); returns the number of offers.
    int insert(const PlaylistInsertion &insertion, int atIndex);

    bool containsMovieURL(const QUrl &url) const;
    // The subtitle files beside a movie whose names start with the movie's
    // name without its extension (case-insensitively).
    static QList<QUrl> findSubtitleURLsForMoviePath(const QString &moviePath);

    // toIndex is the row before which the items go, counted before the move;
    // returns the new index of the first moved item.
    int moveItemsAtIndexes(const std::set<int> &indexes, int toIndex);
    void removeItemsAtIndexes(const std::set<int> &indexes);
    void removeAllItems();
    // Appends an item of another playlist: no notification, current item untouched.
    void addPlaylistItem(const PlaylistItemPtr &item);

    // The first item whose movie file name equals the given item's; -1 when none.
    int getindexWithItem(const PlaylistItemPtr &item) const;
    // The index of that very item; -1 when absent.
    int indexOfItem(const PlaylistItemPtr &item) const;

    // The current item is not owned: it is an item of this list or of the
    // playlist this one was filtered from, and none once no list holds it.
    PlaylistItemPtr currentItem() const { return _currentItem.lock(); }
    void setCurrentItem(const PlaylistItemPtr &item) { _currentItem = item; }
    void setCurrentItemAtIndex(int index);
    void setNextItem();
    void setPrevItem();

    uint32_t repeatMode() const { return _repeatMode; }
    void setRepeatMode(uint32_t repeatMode) { _repeatMode = repeatMode; }

    // Keyed archive: "Array", "CurrentIndex", "RepeatMode". Decoding posts
    // the update notification; an unreadable archive gives nothing.
    QCborMap encode() const;
    static std::unique_ptr<Playlist> decode(const QCborMap &archive);
    QByteArray archivedData() const;
    static std::unique_ptr<Playlist> fromArchivedData(const QByteArray &data);

private:
    void postUpdated();
    PlaylistItemPtr itemWithMovieURL(const QUrl &url) const;

    std::vector<PlaylistItemPtr> _array;
    std::weak_ptr<PlaylistItem> _currentItem;
    uint32_t _repeatMode = RepeatOff;
};
