// The controller's recording table, navigation and last played state on a
// generated card folder.
#include "AppController.h"
#include "Dashcam/RecordingReader.h"
#include "Dashcam/RecordingTableModel.h"
#include "Dashcam/RecordingTableView.h"
#include "Dashcam/TDrawView.h"
#include "MainWindow.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "support/GeneratedCard.h"
#include "support/TestSupport.h"
#include "support/ViewFixtures.h"

#include <QApplication>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The card of the recording reader's tests (GeneratedCard.h).
QString card()
{
    return TestSupport::shortCard.path();
}

// Sorted by name, so the playlist's order does not depend on the file system.
QStringList recordingPaths()
{
    QStringList paths;
    for (const QString &name : QDir(card()).entryList({"*.avi"}, QDir::Files, QDir::Name))
        paths << card() + "/" + name;
    return paths;
}

// Gives an empty string when there is no current item, so a comparison fails instead of
// dereferencing null.
QString currentName(const Playlist &playlist)
{
    const PlaylistItemPtr item = playlist.currentItem();
    return item ? item->movieURL().fileName() : QString();
}

// The row must be in range: the item is used without a check.
QString localPath(const Playlist &playlist, int row)
{
    return playlist.itemAtIndex(row)->movieURL().toLocalFile();
}

// Whether the graph shows any curve (anything but its background).
bool drawsCurves(TDrawView &graph)
{
    return TestSupport::showsAnything(graph.grab().toImage());
}

// Each test gets its own temporary settings folder, so values stored by one test do not reach the
// next. SetUp also fails the test early if the card has no path.
class AppControllerRecordings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(card().isEmpty());
        UserDefaults::standard().setStorageFolder(settings.path());
    }

    // A controller with the card's recordings in its full playlist and a
    // recording table in its window.
    struct Session {
        // The window is declared before the controller, so it is destroyed after it: the table and
        // graph, which the window owns as children, outlive the controller that was given them.
        MainWindow window;
        AppController controller;
        RecordingTableView *table = new RecordingTableView(&window);
        TDrawView *graph = new TDrawView(&window);

        Session()
        {
            // The views are handed over before the files are added, and the last call fills the
            // display playlist and the table from the full playlist. Recordings added after it
            // would not show until it runs again.
            controller.setMainWindow(&window);
            controller.setRecordingTable(table);
            controller.setGraphView(graph);
            // The window is not shown here, so no layout sizes the graph; drawsCurves needs an
            // area to grab.
            graph->resize(200, 80);
            controller.initTableViewItem();
            controller.playlist().addFiles(recordingPaths());
            controller.setTableViewItem();
        }
    };

    QTemporaryDir settings;
};

}

// Filters act on the display playlist and the table, not on the full playlist. Of the 6
// recordings, switching E off leaves 4, and switching N and P off as well leaves 0, while the full
// playlist keeps its 6.
TEST_F(AppControllerRecordings, TableListsTheKindsTheFiltersLeave)
{
    Session session;
    ASSERT_EQ(session.controller.playlist().count(), 6);
    EXPECT_EQ(session.controller.displayPlaylist().count(), 6);
    EXPECT_EQ(session.table->recordingModel()->rowCount(), 6);

    session.controller.touchBtnFileTypeE();
    EXPECT_FALSE(session.controller.dashcamSession().kindFilter().mIsFileTypeE);
    EXPECT_EQ(session.controller.displayPlaylist().count(), 4);
    RecordingTableModel *model = session.table->recordingModel();
    ASSERT_EQ(model->rowCount(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_NE(model->index(row).data(RecordingTableModel::KindRole).toString(), "E");

    session.controller.touchBtnFileTypeN();
    session.controller.touchBtnFileTypeP();
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(session.controller.playlist().count(), 6);
    // With no rows left there is nothing to step to, and the call must leave the display playlist
    // without a current item.
    session.controller.openNextPlaylistItem();
    EXPECT_EQ(session.controller.displayPlaylist().currentItem(), nullptr);
}

TEST_F(AppControllerRecordings, DoubleClickReadsTheRecordingsData)
{
    Session session;
    session.window.show();
    session.table->resize(300, 200);
    // Lets the show and resize take effect, so that visualRect below gives the row's real place.
    QApplication::processEvents();
    // A row whose recording has index entries, and so GPS and G-sensor data.
    Playlist &display = session.controller.displayPlaylist();
    int row = 0;
    while (row < display.count() && RecordingReader::readRecording(localPath(display, row)).gps.empty())
        ++row;
    ASSERT_LT(row, display.count());
    const QString path = localPath(display, row);
    // An item view receives its mouse events through its viewport, so the point is in viewport
    // coordinates and the event is sent there.
    const QPoint point = session.table->visualRect(session.table->recordingModel()->index(row)).center();
    QMouseEvent click(QEvent::MouseButtonDblClick, point, session.table->viewport()->mapToGlobal(point),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    bool opened = false;
    QObject::connect(session.table, &RecordingTableView::rowOpenRequested, [&] { opened = true; });
    QApplication::sendEvent(session.table->viewport(), &click);
    // Waited for, so the test holds whether the signal comes during sendEvent or from a later pass
    // of the event loop.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return opened; }));

    const QString expected = QFileInfo(path).fileName();
    // Opening a row must move the current item of both playlists to the same recording, though its
    // index may differ between them.
    EXPECT_EQ(currentName(display), expected);
    EXPECT_EQ(currentName(session.controller.playlist()), expected);
    // The records follow the first picture.
    const RecordingData &data = session.controller.dashcamSession().recordingData();
    // The total time is expected at once, while the GPS and G-sensor records are waited for. As
    // data is a reference, the lambda sees them arrive.
    EXPECT_EQ(data.mFrameWithTotalTime, 4);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !data.gps.empty() && !data.gSensor.empty(); }));
    EXPECT_EQ(data.gps.size(), 4u);
    EXPECT_EQ(data.gSensor.size(), RecordingReader::readRecording(path).gSensor.size());
    EXPECT_FALSE(data.gSensor.empty());
    EXPECT_TRUE(session.controller.isRunning());
    EXPECT_TRUE(drawsCurves(*session.graph));
}

TEST_F(AppControllerRecordings, NextAndPreviousFollowTheDisplayPlaylist)
{
    Session session;
    session.controller.touchBtnFileTypeE();
    Playlist &display = session.controller.displayPlaylist();
    ASSERT_EQ(display.count(), 4);
    // The names are noted in display order, so the steps below can be checked by position, without
    // E recordings.
    std::vector<QString> shown;
    for (int i = 0; i < display.count(); ++i)
        shown.push_back(display.itemAtIndex(i)->movieURL().fileName());

    // Starts on the last of the 4 rows, so the next step wraps round to row 0.
    display.setCurrentItemAtIndex(3);
    session.controller.openNextPlaylistItem();
    EXPECT_EQ(currentName(display), shown[0]);
    EXPECT_EQ(currentName(session.controller.playlist()), shown[0]);
    const RecordingData expected = RecordingReader::readRecording(localPath(display, 0));
    const RecordingData &data = session.controller.dashcamSession().recordingData();
    // Compares with the sizes read directly from the file, as this recording may have no GPS or
    // G-sensor data at all; the graph is then expected to be empty.
    EXPECT_TRUE(TestSupport::waitUntil(
        [&] { return data.gps.size() == expected.gps.size() && data.gSensor.size() == expected.gSensor.size(); }));
    EXPECT_EQ(drawsCurves(*session.graph), !data.gSensor.empty());
    // Going back does not wrap: from row 0 it stays on row 0. The two steps forward then reach row
    // 2, and one step back row 1.
    session.controller.openPrevPlaylistItem();
    EXPECT_EQ(currentName(display), shown[0]);
    session.controller.openNextPlaylistItem();
    session.controller.openNextPlaylistItem();
    EXPECT_EQ(currentName(display), shown[2]);
    session.controller.openPrevPlaylistItem();
    EXPECT_EQ(currentName(session.controller.playlist()), shown[1]);
}

// The first controller saves its state and is destroyed with its window before a second one loads
// it. Row 2 is made current and one step forward opens row 3, so the saved name is that of row 3,
// and 3 is the position expected after the reload.
TEST_F(AppControllerRecordings, LastPlayedStateSurvivesARestartAndTheFirstReload)
{
    UserDefaults &defaults = UserDefaults::standard();
    defaults.setObject(true, ZKey::RememberLastPlay);
    QString saved;
    {
        Session session;
        session.controller.displayPlaylist().setCurrentItemAtIndex(2);
        session.controller.openNextPlaylistItem();
        saved = currentName(session.controller.displayPlaylist());
        session.controller.saveLastPlayedMovieInfo();
    }
    // No repeat range was set, and it is stored as an empty one.
    EXPECT_EQ(defaults.stringForKey(ZKey::LastPlayedMovieRepeatRange), "{0, 0}");

    defaults.setStorageFolder(settings.path());
    MainWindow window;
    AppController controller;
    controller.setMainWindow(&window);
    controller.loadLastPlayedMovieInfo();
    EXPECT_EQ(controller.lastPlayedMovieURL().fileName(), saved);
    EXPECT_EQ(controller.playlist().count(), 6);
    // This rebuilds the display playlist, which must not lose the current item just restored from
    // the settings.
    controller.setTableViewItem();
    EXPECT_EQ(controller.displayPlaylist().count(), 6);
    EXPECT_EQ(currentName(controller.displayPlaylist()), saved);
    EXPECT_EQ(controller.currentPlayFileCnt(), 3);

    // With remembering off, a save must leave no playlist or time behind, including the playlist
    // the first controller stored.
    defaults.setObject(false, ZKey::RememberLastPlay);
    controller.saveLastPlayedMovieInfo();
    EXPECT_FALSE(defaults.hasUserValue(ZKey::Playlist));
    EXPECT_FALSE(defaults.hasUserValue(ZKey::LastPlayedMovieTime));
}
