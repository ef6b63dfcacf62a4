// The playlist window on the display playlist: rows, heights, the count,
// removing, the repeat button, the drop table and the row drags.
#include "ControllerTestFixture.h"

#include "Interface/HoverButton.h"
#include "Interface/PlaylistController.h"
#include "Interface/PlaylistTableModel.h"
#include "Playlist/PlaylistRowDrag.h"
#include "Shared/ZelvikFunctions.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "XDrivenWindow.h"
#include "support/GeneratedCard.h"
#include "support/TestSupport.h"
#include "support/XKeys.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QProcess>

namespace {

// Fixture for tests that drive the playlist window through direct calls and events sent to its
// widgets. It adds a temporary folder of recordings and subtitle files to the controller fixture.
// Its helpers read the controller's live display playlist, so a test that compares before and
// after must keep a copy of names().
class PlaylistWindowTest : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        ASSERT_TRUE(folder.isValid());
    }
    // Empty files named as the recorder names its recordings: the playlist
    // and the table take them by name.
    QStringList recordings(int count)
    {
        QStringList paths;
        for (int i = 0; i < count; ++i) {
            // The number becomes the last digit of the day: 0 gives 20261210 and 9 gives 20261219.
            // A count above 10 would add a digit and break the date in the name.
            const QString path = folder.filePath(QStringLiteral("inf0_2026121%1_083000_0001_key.avi").arg(i));
            TestSupport::writeFileBytes(path, QByteArray("x"));
            paths << path;
        }
        return paths;
    }
    QString file(const QString &name)
    {
        const QString path = folder.filePath(name);
        TestSupport::writeFileBytes(path, QByteArray("x"));
        return path;
    }
    // Shows the window first and only then takes the playlist controller from the application
    // controller. Whether it comes as a sheet or floating depends on the FloatingPlaylist setting
    // at that moment.
    PlaylistController &shownWindow()
    {
        controller->showPlaylistWindow();
        return *controller->playlistController();
    }
    Playlist &list() { return controller->displayPlaylist(); }
    QStringList names() const
    {
        QStringList result;
        for (int i = 0; i < controller->displayPlaylist().count(); ++i)
            result << controller->displayPlaylist().itemAtIndex(i)->movieURL().fileName();
        return result;
    }
    // Builds the data a file manager would offer in a drag: a list of file URLs and no playlist
    // row data.
    static std::unique_ptr<QMimeData> filesData(const QStringList &paths)
    {
        auto data = std::make_unique<QMimeData>();
        data->setUrls(fileURLsFromPaths(paths));
        return data;
    }
    void select(PlaylistController &playlist, int row)
    {
        playlist.tableView()->selectRow(row);
    }

    QTemporaryDir folder;
};

}

// Follows one list from five rows down to none, checking that the count, the remove button and the
// selection keep up with each removal.
TEST_F(PlaylistWindowTest, ShowsTheCountAndRemovingTheLastRowSelectsTheNewLast)
{
    setDisplayPlaylist(recordings(5));
    PlaylistController &playlist = shownWindow();
    EXPECT_EQ(playlist.statusTextField()->text(), "5 items");
    EXPECT_EQ(playlist.tableView()->model()->rowCount(), 5);
    // Nothing is selected when the window opens, so there is nothing the button could remove.
    EXPECT_FALSE(playlist.removeButton()->isEnabled());
    EXPECT_EQ(playlist.removeButton()->imageName(), "PlaylistRemoveDisabled");

    select(playlist, 4);
    EXPECT_TRUE(playlist.removeButton()->isEnabled());
    EXPECT_EQ(playlist.removeButton()->imageName(), "PlaylistRemove");
    playlist.removeAction();
    EXPECT_EQ(list().count(), 4);
    EXPECT_EQ(playlist.statusTextField()->text(), "4 items");
    // Row 4 was the last and is gone; the selection moves to row 3, the new last one.
    EXPECT_EQ(playlist.tableView()->selectedRowSet(), (std::set<int>{3}));

    // Delete (the key a Mac calls Delete) and forward Delete both remove;
    // a key repeat does not.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(playlist.tableView(), &repeat);
    EXPECT_EQ(list().count(), 4);
    // Each key removes the selected row, so the second press works only because the first removal
    // selected a row again. The list goes from 4 to 3 to 2.
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(playlist.tableView(), &press);
    }
    EXPECT_EQ(list().count(), 2);
    playlist.tableView()->selectAll();
    playlist.removeAction();
    EXPECT_EQ(list().count(), 0);
    EXPECT_TRUE(playlist.tableView()->selectedRowSet().empty());
    EXPECT_EQ(playlist.statusTextField()->text(), "0 items");
    // Nothing selected: nothing happens.
    playlist.removeAction();
}

TEST_F(PlaylistWindowTest, RowsGrowByHalfTheirHeightPerSubtitleFileBeyondOne)
{
    // Each file beyond the first adds half the base height: with 34, two files give 34 + 17 = 51
    // and five give 34 + 4 * 17 = 102. No file counts the same as one.
    struct Case {
        int subtitles;
        int height;
    } cases[] = {{0, 34}, {1, 34}, {2, 51}, {3, 68}, {5, 102}};
    for (const Case &c : cases)
        EXPECT_EQ(PlaylistController::rowHeight(34, c.subtitles), c.height) << c.subtitles;

    setDisplayPlaylist(recordings(2));
    // Set before the window is shown, so the table must take the heights from the items it finds.
    // Three files add two halves, which doubles the row.
    list().itemAtIndex(1)->setSubtitleURLs(
        fileURLsFromPaths({file("a.srt"), file("b.srt"), file("c.srt")}));
    PlaylistController &playlist = shownWindow();
    // Read from the table instead of assuming the 34 used above.
    const int base = playlist.tableView()->verticalHeader()->defaultSectionSize();
    EXPECT_EQ(playlist.tableView()->rowHeight(0), base);
    EXPECT_EQ(playlist.tableView()->rowHeight(1), 2 * base);
}

// First asks validateDrop() about each pairing of data and place, which leaves the list as it is,
// then carries out the accepted kinds with acceptDrop() and checks their effect.
TEST_F(PlaylistWindowTest, DropsFollowTheTableOfKindsAndPlaces)
{
    setDisplayPlaylist(recordings(3));
    PlaylistController &playlist = shownWindow();
    const auto subtitles = filesData({file("x.srt"), file("y.smi")});
    // A movie together with a subtitle file counts as movies, so this data is taken between rows
    // and refused onto one.
    const auto movies = filesData({file("inf0_20261220_083000_0001_key.avi"), file("notes.srt")});
    // Written by this very table, so the drag carries the process and table identity that its own
    // drop check expects.
    const std::unique_ptr<QMimeData> rows(playlist.writeRowsWithIndexes({0}));
    auto webLink = std::make_unique<QMimeData>();
    // A URL that is not a local file is refused even though its name ends like a movie's.
    webLink->setUrls({QUrl("https://example.invalid/a.avi")});
    struct Case {
        const char *what;
        const QMimeData *data;
        int row;
        PlaylistDrop drop;
        Qt::DropAction action;
    } cases[] = {
        {"subtitles between rows", subtitles.get(), 1, PlaylistDrop::BetweenRows, Qt::IgnoreAction},
        {"subtitles onto a row", subtitles.get(), 1, PlaylistDrop::OntoRow, Qt::MoveAction},
        {"subtitles below the rows", subtitles.get(), 3, PlaylistDrop::OntoRow, Qt::IgnoreAction},
        {"movies between rows", movies.get(), 1, PlaylistDrop::BetweenRows, Qt::CopyAction},
        {"movies at the end", movies.get(), 3, PlaylistDrop::BetweenRows, Qt::CopyAction},
        {"movies onto a row", movies.get(), 1, PlaylistDrop::OntoRow, Qt::IgnoreAction},
        {"rows between rows", rows.get(), 2, PlaylistDrop::BetweenRows, Qt::MoveAction},
        {"rows onto a row", rows.get(), 2, PlaylistDrop::OntoRow, Qt::IgnoreAction},
        {"a link", webLink.get(), 1, PlaylistDrop::BetweenRows, Qt::IgnoreAction},
    };
    // The list has rows 0 to 2, so row 3 in the table above means below the last row: no item
    // there can take subtitles, but movies can still be appended.
    for (const Case &c : cases)
        EXPECT_EQ(playlist.validateDrop(c.data, c.row, c.drop), c.action) << c.what;

    // Onto a row, subtitle files replace the item's own.
    list().itemAtIndex(1)->setSubtitleURLs({QUrl::fromLocalFile(file("old.srt"))});
    ASSERT_TRUE(playlist.acceptDrop(subtitles.get(), 1, PlaylistDrop::OntoRow));
    EXPECT_EQ(list().itemAtIndex(1)->subtitleURLs(), subtitles->urls());
    // Two subtitle files make one and a half times the base height, and the row must grow at the
    // drop without the window being opened again.
    EXPECT_EQ(playlist.tableView()->rowHeight(1), playlist.tableView()->verticalHeader()->defaultSectionSize() * 3 / 2);

    // Between rows, movie files are inserted there.
    const QStringList before = names();
    // acceptDrop() checks the place itself and does not rely on validateDrop() having been asked
    // before.
    EXPECT_FALSE(playlist.acceptDrop(movies.get(), 1, PlaylistDrop::OntoRow));
    EXPECT_EQ(names(), before);
    ASSERT_TRUE(playlist.acceptDrop(movies.get(), 1, PlaylistDrop::BetweenRows));
    // Three rows become four, not five: the subtitle file dropped along with the movie does not
    // get a row of its own.
    EXPECT_EQ(list().count(), 4);
    // The new name has a later date than the other recordings, so finding it at row 1 shows that
    // the drop place decides and not the order of names.
    EXPECT_EQ(names()[1], "inf0_20261220_083000_0001_key.avi");
    EXPECT_EQ(playlist.statusTextField()->text(), "4 items");
}

TEST_F(PlaylistWindowTest, DraggedRowsMoveAndAreSelected)
{
    setDisplayPlaylist(recordings(5));
    PlaylistController &playlist = shownWindow();
    const QStringList before = names();
    const std::unique_ptr<QMimeData> rows(playlist.writeRowsWithIndexes({0, 1}));
    EXPECT_TRUE(rows->hasFormat(ZPlaylistItemDataType));
    ASSERT_TRUE(playlist.acceptDrop(rows.get(), 4, PlaylistDrop::BetweenRows));
    // The target row counts in the list as it was before the move. Rows 0 and 1 dropped before row
    // 4 leave two gaps above it, so they land at 4 - 2 = 2 and the old rows 2 and 3 move up to the
    // front.
    EXPECT_EQ(names(), (QStringList{before[2], before[3], before[0], before[1], before[4]}));
    EXPECT_EQ(playlist.tableView()->selectedRowSet(), (std::set<int>{2, 3}));
}

TEST_F(PlaylistWindowTest, RowsOfAnotherTableOrBeyondTheListAreRefusedAndChangeNothing)
{
    setDisplayPlaylist(recordings(3));
    PlaylistController &playlist = shownWindow();
    const QStringList before = names();
    // Wraps raw bytes in the playlist's own data type, so that a refusal comes from the content
    // and not from an unknown format.
    auto rowData = [](const QByteArray &payload) {
        auto data = std::make_unique<QMimeData>();
        data->setData(ZPlaylistItemDataType, payload);
        return data;
    };
    QCborMap otherProcess;
    // The map is built by hand because encode() takes only rows and a table identity. Table and
    // row are valid here, which leaves the process number as the one thing that does not match.
    otherProcess.insert(QStringLiteral("Process"), QCoreApplication::applicationPid() + 1);
    otherProcess.insert(QStringLiteral("Table"), playlist.tableIdentity());
    otherProcess.insert(QStringLiteral("Rows"), QCborArray{0});
    // One reason for refusal each: another table, another process, rows that all lie beyond the
    // three in the list, and bytes that hold no row data.
    const std::unique_ptr<QMimeData> cases[] = {
        rowData(PlaylistRowDrag::encode({0}, PlaylistRowDrag::newTableIdentity())),
        rowData(otherProcess.toCborValue().toCbor()),
        rowData(PlaylistRowDrag::encode({3, 40}, playlist.tableIdentity())),
        rowData(QByteArray("not rows")),
    };
    for (const auto &data : cases) {
        EXPECT_EQ(playlist.validateDrop(data.get(), 1, PlaylistDrop::BetweenRows), Qt::IgnoreAction);
        EXPECT_FALSE(playlist.acceptDrop(data.get(), 1, PlaylistDrop::BetweenRows));
        EXPECT_EQ(names(), before);
    }
    // Rows beyond the list are dropped from a drag of this table.
    const std::unique_ptr<QMimeData> mixed = rowData(PlaylistRowDrag::encode({2, 9}, playlist.tableIdentity()));
    // Row 9 does not exist and is ignored; row 2 is still moved, to the front.
    ASSERT_TRUE(playlist.acceptDrop(mixed.get(), 0, PlaylistDrop::BetweenRows));
    EXPECT_EQ(names(), (QStringList{before[2], before[0], before[1]}));
}

TEST_F(PlaylistWindowTest, TheModeButtonCyclesOffAllOneOff)
{
    setDisplayPlaylist(recordings(1));
    PlaylistController &playlist = shownWindow();
    EXPECT_EQ(playlist.modeButton()->imageName(), "RepeatOff");
    // Starting from off, three clicks pass through the modes 1 and 2 and come back to 0, and the
    // button's image must change with each.
    for (const auto &[mode, image] : {std::pair{1u, "RepeatAll"}, {2u, "RepeatOne"}, {0u, "RepeatOff"}}) {
        playlist.modeButton()->click();
        EXPECT_EQ(list().repeatMode(), mode);
        EXPECT_EQ(playlist.modeButton()->imageName(), image);
    }
    // A mode set through the controller must reach the button too. The value 7 is outside the
    // modes 0 to 2, and the image expected for it is the one for repeating all.
    controller->repeatAction(7);
    EXPECT_EQ(playlist.modeButton()->imageName(), "RepeatAll");
}

// The same playlist controller serves both forms, so the reference taken while it is a sheet is
// still used after it has come back as a floating window.
TEST_F(PlaylistWindowTest, OpensAsASheetOrFloatingAndTheActionToggles)
{
    setDisplayPlaylist(recordings(2));
    controller->playlistAction();
    ASSERT_TRUE(controller->playlistWindowVisible());
    PlaylistController &playlist = *controller->playlistController();
    EXPECT_TRUE(playlist.isSheet());
    EXPECT_EQ(playlist.window()->windowModality(), Qt::WindowModal);
    EXPECT_EQ(playlist.window()->parentWidget(), static_cast<QWidget *>(&window));
    // With the window showing, the same action hides it.
    controller->playlistAction();
    EXPECT_FALSE(controller->playlistWindowVisible());

    // The setting is written while the window is hidden and takes effect at the next showing.
    UserDefaults::standard().setObject(true, ZKey::FloatingPlaylist);
    controller->showPlaylistWindow();
    EXPECT_TRUE(controller->playlistWindowVisible());
    EXPECT_FALSE(playlist.isSheet());
    EXPECT_EQ(playlist.window()->windowModality(), Qt::NonModal);
    EXPECT_TRUE(playlist.window()->windowFlags() & Qt::Tool);
    controller->hidePlaylistWindow();
    EXPECT_FALSE(controller->playlistWindowVisible());
}

TEST_F(PlaylistWindowTest, ADoubleClickBelowTheRowsDoesNothing)
{
    setDisplayPlaylist(recordings(2));
    PlaylistController &playlist = shownWindow();
    // A known current item makes a change visible. The rows tried are -1, the row of an invalid
    // model index, and 2, the first one past a list of two.
    list().setCurrentItemAtIndex(0);
    playlist.playlistItemDoubleClicked(-1);
    playlist.playlistItemDoubleClicked(2);
    EXPECT_EQ(list().currentItem(), list().itemAtIndex(0));
    EXPECT_TRUE(controller->playlistWindowVisible());
    EXPECT_FALSE(controller->movie());
}

TEST_F(PlaylistWindowTest, AddingWithNoRowSelectedAppendsAndWithOneInsertsThere)
{
    setDisplayPlaylist(recordings(2));
    PlaylistController &playlist = shownWindow();
    const QString added = file("inf0_20261230_083000_0001_key.avi");
    const QString second = file("inf0_20261231_083000_0001_key.avi");
    QList<QUrl> chosen{QUrl::fromLocalFile(added)};
    // Stands in for the file dialog. It captures the list by reference, so assigning new files to
    // it later changes what the next add brings without setting the chooser again.
    playlist.setFileChooser([&](QWidget *) { return chosen; });
    playlist.addAction();
    EXPECT_EQ(names().last(), QFileInfo(added).fileName());
    chosen = {QUrl::fromLocalFile(second)};
    select(playlist, 1);
    playlist.addAction();
    // The new file takes the selected row's place and pushes that row down to 2; the selection
    // then stays on row 1, which is now the added file.
    EXPECT_EQ(names()[1], QFileInfo(second).fileName());
    EXPECT_EQ(playlist.tableView()->selectedRowSet(), (std::set<int>{1}));
}

namespace {

// The playlist sheet on the main window driven through the X server: its
// key, its buttons and a double click on its rows.
class PlaylistSheetClicks : public ControllerTest {
protected:
    // Needs windowId to be set. The window must be active before the key is typed, and the wait
    // after it is needed because the key comes back through the X server. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    PlaylistController &sheetOpenedByKey()
    {
        // The key goes to the main window, which an ended sheet leaves
        // without the focus.
        window.activateWindow();
        EXPECT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
        EXPECT_TRUE(TestSupport::typeXKeys(windowId, "ctrl+l"));
        EXPECT_TRUE(waitFor([&] { return controller->playlistWindowVisible(); }));
        return *controller->playlistController();
    }

    // The main window's X identifier, used for typing keys. The sheet is a window of its own and
    // is addressed by its own identifier.
    QString windowId;
};

}

// Goes through the whole path with real input: open the empty sheet, add the recordings, play one
// by double click, then open the sheet again and find the same list.
TEST_F(PlaylistSheetClicks, RecordingsAddedInTheSheetStayInItWhileOnePlays)
{
    windowId = TestSupport::showForXdotool(window);
    const QString card = TestSupport::shortCard.path();
    ASSERT_FALSE(card.isEmpty());
    QList<QUrl> recordings;
    // Sorted by name, so that an index in this list can be compared with the row of the same
    // number in the sheet.
    for (const QFileInfo &file : QDir(card).entryInfoList({"*.avi"}, QDir::Files, QDir::Name))
        recordings << QUrl::fromLocalFile(file.absoluteFilePath());
    ASSERT_EQ(recordings.size(), 6);

    // The sheet comes up before any card; its add button brings the card's
    // recordings, which the recording table lists too.
    PlaylistController &sheet = sheetOpenedByKey();
    EXPECT_EQ(sheet.statusTextField()->text(), "0 items");
    sheet.setFileChooser([&](QWidget *) { return recordings; });
    QWidget &panel = *sheet.window();
    const QString panelId = QString::number(panel.winId());
    const HoverButton &add = *sheet.addButton();
    // The click is given relative to the panel's window, so the button's centre is mapped into the
    // panel first.
    ASSERT_TRUE(TestSupport::clickXPointer(panelId, add.mapTo(&panel, add.rect().center())));
    ASSERT_TRUE(waitFor([&] { return sheet.statusTextField()->text() == "6 items"; }));
    EXPECT_EQ(table()->recordingModel()->rowCount(), 6);

    // A double click on the second row plays it and ends the sheet.
    PlaylistTableView &rows = *sheet.tableView();
    // visualRect() answers in the viewport's coordinates, which begin below and inside the
    // panel's, hence the mapping.
    const QPoint row = rows.viewport()->mapTo(
        &panel, rows.visualRect(rows.model()->index(1, PlaylistTableModel::MovieColumn)).center());
    // Waits for the pointer to arrive, then clicks twice 80 milliseconds apart so that Qt takes
    // the pair as a double click. An exit code of 0 shows that the tool ran and succeeded.
    ASSERT_EQ(QProcess::execute("xdotool", {"mousemove", "--sync", "--window", panelId, QString::number(row.x()),
                                            QString::number(row.y()), "click", "--repeat", "2", "--delay", "80", "1"}),
              0);
    ASSERT_TRUE(waitFor([&] { return openedPath() == recordings[1].toLocalFile(); }));
    // The sheet has to be gone before it is opened again below, since the key would otherwise meet
    // a sheet that is still showing.
    ASSERT_TRUE(waitFor([&] { return !controller->playlistWindowVisible(); }));

    // While it plays the sheet shows the playlist it plays, with its count.
    PlaylistController &again = sheetOpenedByKey();
    EXPECT_EQ(again.statusTextField()->text(), "6 items");
    EXPECT_EQ(again.tableView()->model()->rowCount(), 6);
    ASSERT_TRUE(controller->movie());
    // The playlist's current item and the open movie must name the same file, so the list shown is
    // the one being played.
    EXPECT_EQ(controller->displayPlaylist().currentItem()->movieURL(), controller->movie()->url());
    // Still six: playing a recording and reopening the sheet neither empties the recording table
    // nor lists anything twice.
    EXPECT_EQ(table()->recordingModel()->rowCount(), 6);
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(" | ").toStdString();
}
