// The open panels driven through the X server as a user drives them: the
// folder panel of "Open...", the playlist's Add panel and the subtitle panel
// list names that are not UTF-8 beside valid ones, and what is chosen among
// them is opened by its true bytes.
#include "ControllerTestFixture.h"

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
// loop: each acts once its condition holds, in turn.
class ModalSteps {
public:
    ModalSteps()
    {
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            if (_acting || _next == _steps.size() || !_steps[_next].first())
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
    static QPoint rowPoint(const QString &shown)
    {
        QListView &list = *panel()->listView();
        const QModelIndexList found =
            list.model()->match(list.model()->index(0, 0), Qt::DisplayRole, shown, 1, Qt::MatchExactly);
        EXPECT_EQ(found.size(), 1) << shown.toStdString();
        return found.isEmpty() ? QPoint() : list.viewport()->mapTo(panel(), list.visualRect(found.front()).center());
    }
    // The panel is brought where the pointer reaches it alone.
    void takePanel() { panelId = TestSupport::showForXdotool(*panel()); }
    void click(const QPoint &point, const QString &modifier = {})
    {
        QStringList arguments{"mousemove", "--sync", "--window", panelId, QString::number(point.x()),
                              QString::number(point.y())};
        if (!modifier.isEmpty())
            arguments << "keydown" << modifier;
        arguments << "click" << "1";
        if (!modifier.isEmpty())
            arguments << "keyup" << modifier;
        xdotool(arguments);
    }
    void clickOn(QWidget *widget) { click(widget->mapTo(panel(), widget->rect().center())); }
    // Types a path into the location field and enters it.
    void enterLocation(const QString &path)
    {
        clickOn(panel()->locationField());
        xdotool({"key", "ctrl+a"});
        xdotool({"type", "--delay", "10", path});
        xdotool({"key", "Return"});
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
                   const QPoint row = rowPoint("fold\uFFFD");
                   xdotool({"mousemove", "--sync", "--window", panelId, QString::number(row.x()),
                            QString::number(row.y()), "click", "--repeat", "2", "--delay", "80", "1"});
               });
    // The double click entered the folder, shown by its name for the eye.
    steps.then([&] { return panelShows(pathInFolder(root, inner)); },
               [&] {
                   EXPECT_EQ(panel()->locationField()->text(), root + "/fold\uFFFD");
                   EXPECT_EQ(shownRows(), (QStringList{"caf\uFFFD.avi (greyed)", "plain.avi (greyed)"}));
                   ASSERT_TRUE(panel()->acceptButton()->isEnabled());
                   clickOn(panel()->acceptButton());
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
    // Every file is shown and choosable; two are picked, the second with ctrl.
    steps.then([&] { return panelShows(root); },
               [&] {
                   EXPECT_EQ(shownRows(), (QStringList{"fold\uFFFD", "café.avi", "caf\uFFFD.avi",
                                                       "inf0_caf\uFFFD_083000_0001_key.avi", "plain.avi"}));
                   click(rowPoint("caf\uFFFD.avi"));
                   click(rowPoint("inf0_caf\uFFFD_083000_0001_key.avi"), "ctrl");
               });
    steps.then([&] { return panel() && panel()->listView()->selectionModel()->selectedRows().size() == 2; },
               [&] { clickOn(panel()->acceptButton()); });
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
    // Only the subtitle files among the files. A click on the folder's row
    // gives the list the keys: down to the file, Return opens it.
    steps.then([&] { return panelShows(root); },
               [&] {
                   EXPECT_EQ(shownRows(), (QStringList{"fold\uFFFD", "caf\uFFFD.srt"}));
                   click(rowPoint("fold\uFFFD"));
                   xdotool({"key", "Down", "Return"});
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
