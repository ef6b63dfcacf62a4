/*
 * Checks how a Playlist finds, orders, moves, removes and archives movies, using empty files in a
 * temporary folder, since only names and extensions matter to it here. Tests put files in place
 * with make(), insert them by path or URL, and compare the resulting file names through names().
 * The fixture's observer counts update notifications in a shared counter, which a test sets back
 * to 0 after its preparations when it wants the count of a single step. Several tests build
 * further playlists beside the fixture's own, and their updates reach the same counter.
 */
#include "Platform/NotificationCenter.h"
#include "Playlist/Playlist.h"

#include <QCborArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A temporary folder of empty files, and a count of the playlist's updates.
class PlaylistTest : public ::testing::Test {
protected:
    // No particular sender is given, so updates of other playlists count as well. The archive test
    // relies on this: the one update it expects comes from the playlist being decoded.
    void SetUp() override
    {
        observer = ObserverRegistration(NotificationCenter::defaultCenter(),
            NotificationCenter::defaultCenter().addObserver(ZPlaylistUpdatedNotification, nullptr,
                [this](const Notification &) { ++updates; }));
    }

    // Creates the parent folders too, so a name may hold a path such as "cards/clip1.avi". Making
    // the same name again just empties the file, which lets a loop of cases reuse its names. A
    // failed open is reported with EXPECT, because ASSERT can't be used in a function that returns
    // a value.
    QString make(const QString &name)
    {
        const QString path = root.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }

    QString folder(const QString &name)
    {
        QDir().mkpath(root.filePath(name));
        return root.filePath(name);
    }

    static QStringList names(const Playlist &playlist)
    {
        QStringList result;
        for (int i = 0; i < playlist.count(); ++i)
            result << playlist.itemAtIndex(i)->movieURL().fileName();
        return result;
    }

    static QStringList names(const QList<QUrl> &urls)
    {
        QStringList result;
        for (const QUrl &url : urls)
            result << url.fileName();
        return result;
    }

    QTemporaryDir root;
    Playlist playlist;
    int updates = 0;
    // Declared last and therefore destroyed first, while the counter that its callback writes to
    // still exists.
    ObserverRegistration observer;
};

}

TEST_F(PlaylistTest, AFolderAddsItsMovieFilesInNumericOrder)
{
    // Three of the six names count: the .doc and .srt files are no movies, and inner/deep.avi
    // shows that subfolders are not entered. Numbers compare by value and case is ignored, so
    // Clip10 follows clip2; a plain comparison would put "Clip10" first, for its capital letter.
    for (const char *name : {"Clip10.avi", "clip2.avi", "clip1.avi", "notes.doc", "clip1.srt", "inner/deep.avi"})
        make(QString("cards/") + name);
    EXPECT_EQ(playlist.insertFile(root.filePath("cards"), 0, Playlist::InsertFileAlone), 3);
    EXPECT_EQ(names(playlist), QStringList({"clip1.avi", "clip2.avi", "Clip10.avi"}));
    EXPECT_EQ(playlist.currentItem(), playlist.itemAtIndex(0));
    EXPECT_EQ(names(playlist.itemAtIndex(0)->subtitleURLs()), QStringList({"clip1.srt"}));
    EXPECT_EQ(updates, 1);  // the folder's movies go in at once
}

// Qt reads a name beginning with ":" as one of its resources: such a movie
// and its subtitle are still the folder's own files.
TEST_F(PlaylistTest, NamesBeginningWithAColonAreFilesOfTheFolder)
{
    const QString movie = make("cards/:clip.avi");
    make("cards/:clip.srt");
    EXPECT_EQ(playlist.insertFile(root.filePath("cards"), 0, Playlist::InsertFileAlone), 1);
    ASSERT_EQ(playlist.count(), 1);
    EXPECT_EQ(playlist.itemAtIndex(0)->movieURL().toLocalFile(), movie);
    const QList<QUrl> subtitles = playlist.itemAtIndex(0)->subtitleURLs();
    ASSERT_EQ(subtitles.size(), 1);
    EXPECT_EQ(subtitles.first().toLocalFile(), root.filePath("cards") + "/:clip.srt");
    // The lookup works because the full path begins with the folder. The bare name ":clip.srt"
    // would be looked up among the resources instead.
    EXPECT_TRUE(QFileInfo::exists(subtitles.first().toLocalFile()));
}

TEST_F(PlaylistTest, AFileAloneOrWithItsSeriesOrWithItsFolder)
{
    // The series of Drive02 is made of the movies whose names share the text before the number,
    // whatever its case, so drive03 belongs to it and other.avi does not. Drive04.txt is left out
    // even of the whole folder, having no movie extension.
    for (const char *name : {"Drive01.avi", "Drive02.avi", "drive03.avi", "other.avi", "Drive04.txt"})
        make(name);
    const QString chosen = root.filePath("Drive02.avi");
    // The last case passes a number that is none of the options: nothing is inserted, not even the
    // chosen file.
    const struct { int option; int inserted; QStringList names; } cases[] = {
        {Playlist::InsertFileAlone, 1, {"Drive02.avi"}},
        {Playlist::InsertMovieSeries, 3, {"Drive01.avi", "Drive02.avi", "drive03.avi"}},
        {Playlist::InsertWholeFolder, 4, {"Drive01.avi", "Drive02.avi", "drive03.avi", "other.avi"}},
        {7, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.option);
        Playlist list;
        EXPECT_EQ(list.insertFile(chosen, 0, c.option), c.inserted);
        EXPECT_EQ(names(list), c.names);
        // With nothing inserted the new list is empty and has no current item to look into.
        if (c.inserted) {
            EXPECT_EQ(list.currentItem()->movieURL().fileName(), "Drive02.avi");
        }
    }
}

TEST_F(PlaylistTest, TheChosenFileOfASeriesBecomesCurrentWhereverItIsInserted)
{
    make("series/ep1.avi");
    make("series/ep2.avi");
    playlist.addFile(make("a.avi"), Playlist::InsertFileAlone);
    playlist.addFile(make("b.avi"), Playlist::InsertFileAlone);
    // Index 1 is where the series starts, not where the chosen file lands: ep1 goes to 1 and ep2
    // to 2, pushing b.avi to 3. The current item has to follow ep2 to index 2.
    EXPECT_EQ(playlist.insertFile(root.filePath("series/ep2.avi"), 1, Playlist::InsertMovieSeries), 2);
    EXPECT_EQ(names(playlist), QStringList({"a.avi", "ep1.avi", "ep2.avi", "b.avi"}));
    EXPECT_EQ(playlist.currentItem(), playlist.itemAtIndex(2));
}

TEST_F(PlaylistTest, NothingAtThePathOrNoMovieExtensionInsertsNothing)
{
    // The update count is checked before readme.doc is tried, so it speaks for the missing path
    // alone. For the file with the wrong extension the test asks only for a result of 0 and an
    // unchanged list.
    EXPECT_EQ(playlist.insertFile(root.filePath("missing.avi"), 0, Playlist::InsertFileAlone), 0);
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(playlist.insertFile(make("readme.doc"), 0, Playlist::InsertFileAlone), 0);
    EXPECT_EQ(playlist.count(), 0);
    EXPECT_FALSE(playlist.currentItem());
}

TEST_F(PlaylistTest, SubtitleFilesBesideAMovieStartWithItsName)
{
    // A subtitle belongs to the movie when its name starts with the movie's name without
    // extension, ignoring case. For "Trip" that takes Trip.eng.srt but neither Trap.srt nor
    // Tri.srt, which is shorter than the name sought.
    for (const char *name : {"Trip.avi", "trip.srt", "Trip.eng.srt", "Trip.smi", "Trap.srt", "Tri.srt"})
        make(name);
    EXPECT_EQ(names(Playlist::findSubtitleURLsForMoviePath(root.filePath("Trip.avi"))),
              QStringList({"trip.srt", "Trip.eng.srt", "Trip.smi"}));

    // No separator is needed after the movie's name: AB.srt goes with A.avi as well. Extensions
    // are matched in any case, as a.SRT shows.
    for (const char *name : {"A.avi", "a.SRT", "A.smi", "AB.srt"})
        make(QString("a/") + name);
    EXPECT_EQ(names(Playlist::findSubtitleURLsForMoviePath(root.filePath("a/A.avi"))),
              QStringList({"A.smi", "a.SRT", "AB.srt"}));
    EXPECT_TRUE(Playlist::findSubtitleURLsForMoviePath(root.filePath("nowhere/A.avi")).isEmpty());
}

TEST_F(PlaylistTest, OneSubtitleFileGoesWithEveryMovieItsNameStartsWith)
{
    // "Tr" is the start of all three subtitle names, "Trip" of two of them, so two files are
    // shared by both movies. The file named just "Tr" has no extension and is neither a movie nor
    // a subtitle.
    for (const char *name : {"Tr.avi", "Trip.avi", "TRIP.eng.srt", "trip.SMI", "Tr.ass", "Tr"})
        make(QString("shared/") + name);
    EXPECT_EQ(playlist.insertFile(root.filePath("shared"), 0, Playlist::InsertFileAlone), 2);
    ASSERT_EQ(names(playlist), QStringList({"Tr.avi", "Trip.avi"}));
    EXPECT_EQ(names(playlist.itemAtIndex(0)->subtitleURLs()), QStringList({"Tr.ass", "TRIP.eng.srt", "trip.SMI"}));
    EXPECT_EQ(names(playlist.itemAtIndex(1)->subtitleURLs()), QStringList({"TRIP.eng.srt", "trip.SMI"}));
    // Inserting a folder must give each movie the same subtitles, in the same order, as a lookup
    // for that movie alone.
    for (int i = 0; i < playlist.count(); ++i) {
        const QString path = playlist.itemAtIndex(i)->movieURL().toLocalFile();
        EXPECT_EQ(playlist.itemAtIndex(i)->subtitleURLs(), Playlist::findSubtitleURLsForMoviePath(path));
    }
}

TEST_F(PlaylistTest, TheRunningIndexAdvancesPastAMovieAlreadyInTheList)
{
    for (const char *name : {"a.avi", "b.avi", "c.avi"})
        make(QString("dir/") + name);
    playlist.addFile(make("m0.avi"), Playlist::InsertFileAlone);
    playlist.addFile(root.filePath("dir/b.avi"), Playlist::InsertFileAlone);
    playlist.addFile(make("m2.avi"), Playlist::InsertFileAlone);
    const PlaylistItemPtr b = playlist.itemAtIndex(1);
    updates = 0;
    // The list starts as m0, b, m2. Movie a goes in at 0 and the index moves to 1; b is already
    // there and stays put, yet the index moves on to 2; c then goes in at 2, between m0 and b. If
    // the index stood still for b, c would land before m0. The result of 3 counts b too, though
    // only two items were added.
    EXPECT_EQ(playlist.insertFile(root.filePath("dir"), 0, Playlist::InsertFileAlone), 3);
    EXPECT_EQ(names(playlist), QStringList({"a.avi", "m0.avi", "c.avi", "b.avi", "m2.avi"}));
    EXPECT_EQ(playlist.itemAtIndex(3), b);
    EXPECT_EQ(updates, 1);

    // The chosen file of a whole folder becomes current also when it was
    // in the list already, as the item that is there.
    EXPECT_EQ(playlist.insertFile(root.filePath("dir/b.avi"), 0, Playlist::InsertWholeFolder), 3);
    EXPECT_EQ(playlist.count(), 5);
    EXPECT_EQ(playlist.currentItem(), b);
}

TEST_F(PlaylistTest, AMovieAlreadyInTheListIsSkipped)
{
    const QString path = make("one.avi");
    EXPECT_EQ(playlist.insertFile(path, 0, Playlist::InsertFileAlone), 1);
    updates = 0;
    // A skipped duplicate changes nothing, so it must not post an update either.
    playlist.insertURL(QUrl::fromLocalFile(path), 0);
    EXPECT_EQ(updates, 0);
    // The result is 1 although the count stays 1: it tells how many movies the path gave, not how
    // many were added.
    EXPECT_EQ(playlist.insertFile(path, 0, Playlist::InsertFileAlone), 1);
    EXPECT_EQ(playlist.count(), 1);
    EXPECT_TRUE(playlist.containsMovieURL(QUrl::fromLocalFile(path)));
}

TEST_F(PlaylistTest, SeveralPathsGoInOrderFromTheIndex)
{
    for (const char *name : {"m0.avi", "m1.avi", "m2.avi", "m3.avi", "m4.avi"})
        playlist.addFile(make(name), Playlist::InsertFileAlone);
    make("dir/x2.avi");
    make("dir/x1.avi");
    // Each path starts where the one before it ended: the folder fills 2 and 3 in sorted order, so
    // y.avi goes to 4. An index beyond the end, like the 100 below, appends.
    playlist.insertFiles({root.filePath("dir"), make("y.avi")}, 2);
    EXPECT_EQ(names(playlist), QStringList({"m0.avi", "m1.avi", "x1.avi", "x2.avi", "y.avi", "m2.avi", "m3.avi", "m4.avi"}));
    playlist.insertURLs({QUrl::fromLocalFile(make("z.avi"))}, 100);
    EXPECT_EQ(names(playlist).last(), "z.avi");
    // The first file added became current, and later additions of single files, folders or URLs
    // lists leave it so.
    EXPECT_EQ(playlist.currentItem(), playlist.itemAtIndex(0));
}

TEST_F(PlaylistTest, MovingRowsToADropPosition)
{
    const QStringList six{"a.avi", "b.avi", "c.avi", "d.avi", "e.avi", "f.avi"};
    // The target is a gap between rows, counted before anything is taken out, and the result is
    // the new index of the first moved row: the target less the moved rows that lay before it.
    // Moving {0, 1} to 5 gives 5 - 2 = 3, and moving {2, 3} to 3 gives 3 - 1 = 2, the old order.
    // In the last case row 40 doesn't exist and is ignored, and 99 is limited to the end, 6, so
    // the result is 6 - 1 = 5.
    const struct { std::set<int> rows; int to; int result; QStringList order; } cases[] = {
        {{2, 3}, 3, 2, six},
        {{2, 3}, 2, 2, six},
        {{2, 3}, 4, 2, six},
        {{2}, 0, 0, {"c.avi", "a.avi", "b.avi", "d.avi", "e.avi", "f.avi"}},
        {{0, 1}, 5, 3, {"c.avi", "d.avi", "e.avi", "a.avi", "b.avi", "f.avi"}},
        {{0, 5}, 6, 4, {"b.avi", "c.avi", "d.avi", "e.avi", "a.avi", "f.avi"}},
        {{1, 40}, 99, 5, {"a.avi", "c.avi", "d.avi", "e.avi", "f.avi", "b.avi"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.to);
        Playlist list;
        for (const QString &name : six)
            list.addFile(make(name), Playlist::InsertFileAlone);
        EXPECT_EQ(list.moveItemsAtIndexes(c.rows, c.to), c.result);
        EXPECT_EQ(names(list), c.order);
    }
}

TEST_F(PlaylistTest, RemovingTheCurrentItemClearsIt)
{
    for (const char *name : {"a.avi", "b.avi", "c.avi"})
        playlist.addFile(make(name), Playlist::InsertFileAlone);
    playlist.setCurrentItemAtIndex(1);
    // Removing a row before the current item moves it from 1 to 0 without changing which item is
    // current. The next call then removes that item itself, while row 7, which doesn't exist, is
    // passed over.
    playlist.removeItemsAtIndexes({0});
    EXPECT_EQ(playlist.currentItem()->movieURL().fileName(), "b.avi");
    playlist.removeItemsAtIndexes({0, 7});
    EXPECT_FALSE(playlist.currentItem());
    EXPECT_EQ(names(playlist), QStringList({"c.avi"}));
    playlist.setCurrentItemAtIndex(5);
    EXPECT_FALSE(playlist.currentItem());
    playlist.setCurrentItemAtIndex(0);
    updates = 0;
    playlist.removeAllItems();
    EXPECT_EQ(playlist.count(), 0);
    EXPECT_FALSE(playlist.currentItem());
    EXPECT_EQ(updates, 1);
}

TEST_F(PlaylistTest, NextWrapsAndPreviousStopsAtTheFirst)
{
    for (const char *name : {"a.avi", "b.avi", "c.avi"})
        playlist.addFile(make(name), Playlist::InsertFileAlone);
    // From the last of three items the next is the first, but going back from the first stays
    // there instead of wrapping to the last.
    playlist.setCurrentItemAtIndex(2);
    playlist.setNextItem();
    EXPECT_EQ(playlist.currentItem(), playlist.itemAtIndex(0));
    playlist.setPrevItem();
    EXPECT_EQ(playlist.currentItem(), playlist.itemAtIndex(0));
    playlist.setNextItem();
    EXPECT_EQ(playlist.currentItem(), playlist.itemAtIndex(1));

    // A current item whose file name is not in the list stays.
    auto stranger = std::make_shared<PlaylistItem>(QUrl::fromLocalFile("/elsewhere/z.avi"));
    playlist.setCurrentItem(stranger);
    playlist.setNextItem();
    EXPECT_EQ(playlist.currentItem(), stranger);
    playlist.setPrevItem();
    EXPECT_EQ(playlist.currentItem(), stranger);

    // The same file name in another folder counts as the first of that name.
    auto twin = std::make_shared<PlaylistItem>(QUrl::fromLocalFile("/elsewhere/b.avi"));
    // The two lookups differ: getindexWithItem() goes by file name and finds b.avi at 1, while
    // indexOfItem() does not take the twin for the listed item.
    EXPECT_EQ(playlist.getindexWithItem(twin), 1);
    EXPECT_EQ(playlist.indexOfItem(twin), -1);
    EXPECT_EQ(playlist.getindexWithItem(nullptr), -1);

    // An empty list behaves unlike one that merely lacks the name: going to the next item clears
    // the current one instead of keeping it.
    Playlist empty;
    empty.setCurrentItem(stranger);
    empty.setNextItem();
    EXPECT_FALSE(empty.currentItem());
}

TEST_F(PlaylistTest, TheDisplayPlaylistSharesItemsWithoutNotifying)
{
    playlist.addFile(make("a.avi"), Playlist::InsertFileAlone);
    Playlist display;
    updates = 0;
    // The second list receives the same shared item, so it can be found by indexOfItem() there.
    // Unlike addFile(), this way of adding makes no item current.
    display.addPlaylistItem(playlist.itemAtIndex(0));
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(display.currentItem());
    EXPECT_EQ(display.indexOfItem(playlist.itemAtIndex(0)), 0);
}

TEST_F(PlaylistTest, TheArchiveKeepsItemsSubtitlesCurrentItemAndRepeatMode)
{
    // The subtitle has to exist before its movie is added, since the item's subtitles are looked
    // up during insertion.
    make("Trip.srt");
    for (const char *name : {"Trip.avi", "b.avi", "c.avi"})
        playlist.addFile(make(name), Playlist::InsertFileAlone);
    playlist.itemAtIndex(1)->addSubtitleURL(QUrl::fromLocalFile("/subs/b.smi"));
    playlist.setCurrentItemAtIndex(1);
    playlist.setRepeatMode(Playlist::RepeatOne);

    updates = 0;
    const std::unique_ptr<Playlist> decoded = Playlist::fromArchivedData(playlist.archivedData());
    ASSERT_TRUE(decoded);
    // Decoding builds a whole list but posts a single update, not one for each item.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(names(*decoded), names(playlist));
    for (int i = 0; i < playlist.count(); ++i) {
        EXPECT_EQ(decoded->itemAtIndex(i)->movieURL(), playlist.itemAtIndex(i)->movieURL());
        EXPECT_EQ(decoded->itemAtIndex(i)->subtitleURLs(), playlist.itemAtIndex(i)->subtitleURLs());
    }
    EXPECT_EQ(names(decoded->itemAtIndex(0)->subtitleURLs()), QStringList({"Trip.srt"}));
    // The archive stores the current item as an index, so the decoded list points to its own item
    // at 1, not to the object of the list that was archived.
    EXPECT_EQ(decoded->currentItem(), decoded->itemAtIndex(1));
    EXPECT_EQ(decoded->repeatMode(), uint32_t(Playlist::RepeatOne));

    const QCborMap archive = playlist.encode();
    // Only the keys are compared, so the zeros have no meaning. The key names are the stored
    // format: renaming one would leave archives already written without that value.
    EXPECT_EQ(archive.keys(), QCborMap({{"Array", 0}, {"CurrentIndex", 0}, {"RepeatMode", 0}}).keys());
    EXPECT_EQ(archive.value("Array").toArray().at(0).toMap().keys(),
              QCborMap({{"MovieURL", 0}, {"SubtitleURLs", 0}}).keys());
}

TEST_F(PlaylistTest, ArchivesFromOlderVersionsAndDamagedArchives)
{
    const QUrl movie = QUrl::fromLocalFile("/movies/a.avi");
    const QUrl oldSubtitle = QUrl::fromLocalFile("/movies/a.srt");
    QCborMap item{{"MovieURL", QCborValue(movie)}, {"SubtitleURL", QCborValue(oldSubtitle)}};
    // With one entry, -1 and 1 lie just outside the valid range on either side. Both mean no
    // current item, and the list is still decoded.
    for (qint64 currentIndex : {qint64(-1), qint64(1)}) {
        QCborMap archive{{"Array", QCborArray{item}}, {"CurrentIndex", currentIndex}, {"RepeatMode", 1}};
        const std::unique_ptr<Playlist> decoded = Playlist::decode(archive);
        ASSERT_TRUE(decoded);
        EXPECT_FALSE(decoded->currentItem());
        ASSERT_EQ(decoded->count(), 1);
        EXPECT_EQ(decoded->itemAtIndex(0)->subtitleURLs(), QList<QUrl>{oldSubtitle});
    }

    // The old single URL goes first; duplicates in the list are skipped.
    item.insert(QStringLiteral("SubtitleURLs"),
                QCborArray{QCborValue(QUrl("file:///b.srt")), QCborValue(oldSubtitle)});
    // The list holds b.srt and then a.srt. The single URL, a.srt, has already been placed first,
    // so its second appearance is dropped.
    const std::shared_ptr<PlaylistItem> decodedItem = PlaylistItem::decode(item);
    ASSERT_TRUE(decodedItem);
    EXPECT_EQ(decodedItem->subtitleURLs(), QList<QUrl>({oldSubtitle, QUrl("file:///b.srt")}));

    // An entry without a movie URL is left out, the current index still
    // naming the entry it named.
    QCborMap mixed{{"Array", QCborArray{QCborMap{{"MovieURL", 3}}, item}}, {"CurrentIndex", 1}};
    // Index 1 names the second of two entries. As the first is left out, that movie ends up at 0,
    // and the current item must follow it there.
    const std::unique_ptr<Playlist> decoded = Playlist::decode(mixed);
    ASSERT_EQ(decoded->count(), 1);
    EXPECT_EQ(decoded->currentItem(), decoded->itemAtIndex(0));

    // Data that can't be decoded gives a null pointer rather than an empty playlist, and so does a
    // map whose "Array" is no array.
    EXPECT_FALSE(Playlist::fromArchivedData(QByteArray("not an archive")));
    EXPECT_FALSE(Playlist::fromArchivedData(QByteArray()));
    EXPECT_FALSE(Playlist::decode(QCborMap{{"Array", 5}}));
}
