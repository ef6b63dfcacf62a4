// The open panels driven through the X server as a user drives them: the
// folder panel of "Open...", the playlist's Add panel and the subtitle panel
// list names that are not UTF-8 beside valid ones, and what is chosen among
// them is opened by its true bytes.
#include "ControllerTestFixture.h"

#include "DashcamToolbar.h"
#include "Interface/HoverButton.h"
#include "Interface/OpenPanel.h"
#include "Interface/PlaylistController.h"
#include "Interface/PlaylistTableModel.h"
#include "Interface/PlaylistTableView.h"
#include "Platform/FileSystemName.h"
#include "Platform/FolderPath.h"
#include "Subtitle/ZSubtitle.h"
#include "XDrivenWindow.h"
#include "support/OutsideNames.h"
#include "support/TestSupport.h"
#include "support/XKeys.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QPushButton>

#include <sys/stat.h>

namespace {

using TestSupport::xdotool;

QString named(const QByteArray &bytes)
{
    return FileSystemName::decode(bytes);
}

// Steps run while a modal panel holds the window thread in its own event
// loop: each acts once its condition holds, in turn. Steps that stall past
// the deadline fail the test and close the panel, so that it ends.
class ModalSteps {
public:
    ModalSteps() : _deadline(60000)
    {
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            if (_acting || _next == _steps.size())
                return;
            if (_deadline.hasExpired()) {
                ADD_FAILURE() << "step " << _next << " of the panel never came";
                _timer.stop();
                if (auto *panel = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                    panel->reject();
                return;
            }
            if (!_steps[_next].first())
                return;
            _acting = true;
            _steps[_next++].second();
            _acting = false;
        });
        _timer.start(20);
    }
    void then(std::function<bool()> ready, std::function<void()> act) { _steps.emplace_back(ready, act); }
    size_t done() const { return _next; }

private:
    QDeadlineTimer _deadline;
    QTimer _timer;
    std::vector<std::pair<std::function<bool()>, std::function<void()>>> _steps;
    size_t _next = 0;
    bool _acting = false;
};

class OpenPanelClicks : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        windowId = TestSupport::showForXdotool(window);
        root = folder.path();
        const QString movie = clip("panel", 1);
        ASSERT_EQ(mkdir(FileSystemName::encode(pathInFolder(root, inner)).constData(), 0755), 0);
        for (const QString &name :
             {latin1Movie, named("caf\xc3\xa9.avi"), named("plain.avi"), latin1Recording, named(".hidden.avi")})
            ASSERT_TRUE(TestSupport::copyFileTo(movie, pathInFolder(root, name)));
        for (const QString &name : {latin1Movie, named("plain.avi")})
            ASSERT_TRUE(TestSupport::copyFileTo(movie, pathInFolder(pathInFolder(root, inner), name)));
    }

    static OpenPanel *panel() { return qobject_cast<OpenPanel *>(QApplication::activeModalWidget()); }
    static bool panelShows(const QString &folder)
    {
        return panel() && panel()->isVisible() && panel()->folder() == folder && !panel()->isListing();
    }
    // The rows as the panel draws them, a greyed one marked "(greyed)".
    static QStringList shownRows()
    {
        QStringList rows;
        const QAbstractItemModel &model = *panel()->listView()->model();
        for (int row = 0; row < model.rowCount(); ++row) {
            const QModelIndex index = model.index(row, 0);
            rows << model.data(index).toString() + (model.flags(index) & Qt::ItemIsEnabled ? "" : " (greyed)");
        }
        return rows;
    }
    // The panel is brought where the pointer reaches it alone.
    void takePanel() { panelId = TestSupport::showForXdotool(*panel()); }
    void click(const QPoint &point) { ASSERT_TRUE(TestSupport::clickXPointer(panelId, point)); }
    void clickOn(QWidget *widget) { click(widget->mapTo(panel(), widget->rect().center())); }
    // Keys sent to the panel's window, wherever the display's focus is (the
    // windows of tests running beside this one come up and take it).
    void keys(const QString &names) { ASSERT_TRUE(TestSupport::typeXKeys(panelId, names)); }
    // Types a path into the location field, where the panel's keys start or
    // Shift+Tab from the list brings them, and enters it.
    void enterLocation(const QString &path)
    {
        if (panel()->focusWidget() == panel()->listView())
            keys("shift+Tab");
        keys("ctrl+a");
        xdotool({"type", "--window", panelId, "--delay", "10", path});
        keys("Return");
    }
    QByteArray bytesOf(const QUrl &url) const { return FileSystemName::encode(url.toLocalFile()); }

    TestSupport::OutsideNamesFolder folder;
    QString root;
    QString windowId;
    QString panelId;
    const QString latin1Movie = named("caf\xe9.avi");
    // Named as the recorder names its recordings, so that the recording
    // table, and the playlist sheet with it, shows it.
    const QString latin1Recording = named("inf0_caf\xe9_083000_0001_key.avi");
    const QString inner = named("fold\xe9");
};

}

TEST_F(OpenPanelClicks, TheFolderPanelListsNamesThatAreNotUTF8AndOpensTheFolderChosenByItsBytes)
{
    ModalSteps steps;
    const QString missing = pathInFolder(root, "gone");
    steps.then([] { return panel() && panel()->isVisible(); },
               [&] {
                   takePanel();
                   EXPECT_EQ(panel()->windowTitle(), "Find Directory");
                   EXPECT_EQ(panel()->acceptButton()->text(), "&Choose");
                   enterLocation(missing);
               });
    // A folder that is not there is said so in the panel, and cannot be chosen.
    steps.then([&] { return panelShows(missing); },
               [&] {
                   EXPECT_TRUE(panel()->failureLabel()->isVisible());
                   EXPECT_EQ(panel()->failureLabel()->text(),
                             "\u201C" + missing + "\u201D cannot be read: No such file or directory");
                   EXPECT_FALSE(panel()->acceptButton()->isEnabled());
                   enterLocation(root);
               });
    // Folders first; the movies are shown greyed, the hidden one not at all.
    steps.then([&] { return panelShows(root); },
               [&] {
                   EXPECT_FALSE(panel()->failureLabel()->isVisible());
                   EXPECT_EQ(shownRows(),
                             (QStringList{"fold\uFFFD", "café.avi (greyed)", "caf\uFFFD.avi (greyed)",
                                          "inf0_caf\uFFFD_083000_0001_key.avi (greyed)", "plain.avi (greyed)"}));
                   EXPECT_EQ(panel()->locationField()->text(), root);
                   // Tab takes the keys to the list, at its first row; Return enters it.
                   keys("Tab Return");
               });
    // The folder entered is shown by its name for the eye; Alt+C chooses it.
    steps.then([&] { return panelShows(pathInFolder(root, inner)); },
               [&] {
                   EXPECT_EQ(panel()->locationField()->text(), root + "/fold\uFFFD");
                   EXPECT_EQ(shownRows(), (QStringList{"caf\uFFFD.avi (greyed)", "plain.avi (greyed)"}));
                   ASSERT_TRUE(panel()->acceptButton()->isEnabled());
                   keys("alt+c");
               });
    window.activateWindow();
    ASSERT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
    ASSERT_TRUE(TestSupport::typeXKeys(windowId, "ctrl+o"));
    ASSERT_TRUE(waitFor([&] { return steps.done() == 4 && !panel() && controller->playlist().count() == 2; }, 60000))
        << steps.done();

    const QByteArray chosen = FileSystemName::encode(root) + "/fold\xe9/";
    EXPECT_EQ(bytesOf(controller->playlist().itemAtIndex(0)->movieURL()), chosen + "caf\xe9.avi");
    EXPECT_EQ(bytesOf(controller->playlist().itemAtIndex(1)->movieURL()), chosen + "plain.avi");
    EXPECT_EQ(controller->movie(), nullptr);
    // The file-open button names the folder for the eye.
    EXPECT_EQ(window.dashcamToolbar().mBtnFileOpen->text(), root + "/fold\uFFFD");
    EXPECT_EQ(window.dashcamToolbar().mBtnFileOpen->toolTip(), root + "/fold\uFFFD");
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(" | ").toStdString();

    // The next panel starts in the folder the last one showed.
    ModalSteps again;
    again.then([&] { return panel() && panel()->isVisible() && !panel()->isListing(); },
               [&] {
                   EXPECT_EQ(panel()->folder(), pathInFolder(root, inner));
                   panel()->reject();
               });
    controller->openFileAction();
    EXPECT_EQ(again.done(), 1u);
}

TEST_F(OpenPanelClicks, TheAddPanelAddsFilesPickedByTheirBytesAndTheRecordingNotUTF8Plays)
{
    window.activateWindow();
    ASSERT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
    ASSERT_TRUE(TestSupport::typeXKeys(windowId, "ctrl+l"));
    ASSERT_TRUE(waitFor([&] { return controller->playlistWindowVisible(); }));
    PlaylistController &sheet = *controller->playlistController();
    QWidget &sheetWindow = *sheet.window();

    ModalSteps steps;
    steps.then([] { return panel() && panel()->isVisible(); },
               [&] {
                   takePanel();
                   EXPECT_EQ(panel()->windowTitle(), "Add");
                   EXPECT_EQ(panel()->acceptButton()->text(), "Add");
                   enterLocation(root);
               });
    // Every file is shown and choosable. Two are picked with the keys: the
    // first by moving onto it, the second by Ctrl+Space after Ctrl+Down.
    steps.then([&] { return panelShows(root); },
               [&] {
                   EXPECT_EQ(shownRows(), (QStringList{"fold\uFFFD", "café.avi", "caf\uFFFD.avi",
                                                       "inf0_caf\uFFFD_083000_0001_key.avi", "plain.avi"}));
                   keys("Tab Down Down ctrl+Down ctrl+space");
               });
    steps.then([&] { return panel() && panel()->listView()->selectionModel()->selectedRows().size() == 2; },
               [&] {
                   EXPECT_TRUE(panel()->acceptButton()->isEnabled());
                   clickOn(panel()->acceptButton());
               });
    const HoverButton &add = *sheet.addButton();
    ASSERT_TRUE(TestSupport::clickXPointer(QString::number(sheetWindow.winId()),
                                           add.mapTo(&sheetWindow, add.rect().center())));
    ASSERT_TRUE(waitFor([&] { return steps.done() == 3 && !panel() && controller->playlist().count() == 2; }, 60000))
        << steps.done();
    const QByteArray folderBytes = FileSystemName::encode(root);
    EXPECT_EQ(bytesOf(controller->playlist().itemAtIndex(0)->movieURL()), folderBytes + "/caf\xe9.avi");
    EXPECT_EQ(bytesOf(controller->playlist().itemAtIndex(1)->movieURL()),
              folderBytes + "/inf0_caf\xe9_083000_0001_key.avi");

    // The sheet shows the recording; a double click on its row plays exactly that file.
    ASSERT_TRUE(waitFor([&] { return sheet.tableView()->model()->rowCount() == 1; }));
    PlaylistTableView &rows = *sheet.tableView();
    const QPoint row = rows.viewport()->mapTo(
        &sheetWindow, rows.visualRect(rows.model()->index(0, PlaylistTableModel::MovieColumn)).center());
    xdotool({"mousemove", "--sync", "--window", QString::number(sheetWindow.winId()), QString::number(row.x()),
             QString::number(row.y()), "click", "--repeat", "2", "--delay", "80", "1"});
    ASSERT_TRUE(waitFor([&] { return controller->movie() && controller->movie()->rate() != 0; }));
    EXPECT_EQ(FileSystemName::encode(openedPath()), folderBytes + "/inf0_caf\xe9_083000_0001_key.avi");
    EXPECT_EQ(window.windowTitle(), "inf0_caf\uFFFD_083000_0001_key.avi");
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(" | ").toStdString();
}

TEST_F(OpenPanelClicks, TheSubtitlePanelShowsSubtitleFilesAndOpensTheOneNotUTF8ByReturn)
{
    // A SubRip file as ffmpeg writes it, under a name that is not UTF-8.
    const QString source = pathInFolder(root, "cue.txt");
    const QString written = pathInFolder(root, "cue.srt");
    QFile text(source);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("1\n00:00:00,000 --> 00:00:30,000\nLatin-1 named cue\n");
    text.close();
    ASSERT_TRUE(TestSupport::runProgram("ffmpeg", {"-v", "error", "-y", "-i", source, "-c:s", "srt", written}));
    ASSERT_TRUE(TestSupport::copyFileTo(written, pathInFolder(root, named("caf\xe9.srt"))));
    ASSERT_TRUE(QFile::remove(source) && QFile::remove(written));
    setDisplayPlaylist({pathInFolder(root, latin1Recording)});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    ASSERT_TRUE(pauseAndWait());

    ModalSteps steps;
    steps.then([] { return panel() && panel()->isVisible(); },
               [&] {
                   takePanel();
                   EXPECT_EQ(panel()->windowTitle(), "Open");
                   EXPECT_EQ(panel()->acceptButton()->text(), "&Open");
                   enterLocation(root);
               });
    // Only the subtitle files among the files. Tab takes the keys to the
    // list: down to the file, Return opens it.
    steps.then([&] { return panelShows(root); },
               [&] {
                   EXPECT_EQ(shownRows(), (QStringList{"fold\uFFFD", "caf\uFFFD.srt"}));
                   keys("Tab Down Return");
               });
    window.activateWindow();
    ASSERT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
    ASSERT_TRUE(TestSupport::typeXKeys(windowId, "ctrl+alt+o"));
    ASSERT_TRUE(waitFor([&] { return steps.done() == 2 && !panel() && controller->subtitles() &&
                                     controller->subtitles()->size() == 1; }, 60000))
        << steps.done();
    const QList<QUrl> subtitles = controller->playlist().currentItem()->subtitleURLs();
    ASSERT_EQ(subtitles.size(), 1);
    EXPECT_EQ(bytesOf(subtitles.front()), FileSystemName::encode(root) + "/caf\xe9.srt");
    const ZSubtitle &track = *controller->subtitles()->front();
    ASSERT_EQ(track.itemCount(), 1);
    EXPECT_EQ(track.itemAt(0)->string()->string(), "Latin-1 named cue");
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(" | ").toStdString();
}
