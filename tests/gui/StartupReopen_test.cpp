// The last played movie reopened at start-up: while it is being reopened the
// settings on disk say so, and a start that finds that mark (the movie
// failed, or the program died while reopening it) does not reopen it but
// says so in the message line.
#include "ControllerTestFixture.h"
#include "Shared/ZelvikSettingsKeys.h"

namespace {

const QString kMark = QString::fromLatin1(ZKey::ReopenLastPlayedMovieUnderWay);

// The settings as the file on disk holds them.
QVariantMap settingsOnDisk()
{
    QFile file(UserDefaults::standard().filePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return UserDefaults::valuesFromSettingsText(file.readAll()).value_or(QVariantMap());
}

// One start of the program, as launch() runs it, on the settings on disk.
struct Start {
    Start()
    {
        UserDefaults::standard().setStorageFolder(UserDefaults::standard().filePath().section('/', 0, -2));
        controller.setMainWindow(&window);
        controller.awakeFromNib();
        controller.applicationWillFinishLaunching();
        window.show();
        controller.applicationDidFinishLaunching();
    }
    MainWindow window;
    AppController controller;
};

class StartupReopen : public ControllerTest {
protected:
    // Plays the movie and quits with "RememberLastPlay" on.
    void playAndQuit(const QString &path)
    {
        UserDefaults::standard().setObject(true, ZKey::RememberLastPlay);
        setDisplayPlaylist({path});
        ASSERT_TRUE(controller->openCurrentPlaylistItem());
        ASSERT_TRUE(waitForTime(0.2f));
        controller->applicationWillTerminate();
        controller.reset();
    }
    static bool markOnDisk() { return settingsOnDisk().value(kMark).toBool(); }
    static bool markGoes()
    {
        return waitFor([] { return !settingsOnDisk().contains(kMark); }, 20000);
    }
    bool toldNotReopened() const
    {
        return std::any_of(messages.begin(), messages.end(),
                           [](const QString &message) { return message.contains("was not reopened"); });
    }
};

}

TEST_F(StartupReopen, AMovieThatPlaysClearsTheMark)
{
    const QString path = clip("reopens", 2);
    playAndQuit(path);
    Start start;
    ASSERT_TRUE(start.controller.movie());
    EXPECT_TRUE(markOnDisk());
    EXPECT_TRUE(markGoes());
    EXPECT_FALSE(toldNotReopened());
}

TEST_F(StartupReopen, AReopenThatDiesIsNotTriedAtTheNextStart)
{
    const QString path = clip("dies", 2);
    playAndQuit(path);
    // The program dies during the reopen: only what is on disk remains.
    std::optional<Start> dying(std::in_place);
    ASSERT_TRUE(dying->controller.movie() && markOnDisk());
    dying.reset();
    messages.clear();
    Start next;
    EXPECT_FALSE(next.controller.movie());
    EXPECT_TRUE(toldNotReopened()) << messages.join(" | ").toStdString();
    // The movie is still listed; opened by hand, it plays and the mark goes.
    ASSERT_EQ(next.controller.displayPlaylist().count(), 1);
    ASSERT_TRUE(next.controller.openCurrentPlaylistItem());
    EXPECT_TRUE(markGoes());
}

TEST_F(StartupReopen, AMovieThatFailsToReopenIsNotTriedAgain)
{
    const QString path = QDir(settings.path()).filePath("inf0_damaged_083000_0001_key.avi");
    ASSERT_TRUE(QFile::copy(clip("fails", 2), path));
    playAndQuit(path);
    // The card is damaged between two runs.
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, '\x7f'));
    }
    {
        Start failing;
        EXPECT_FALSE(failing.controller.movie());
        EXPECT_FALSE(toldNotReopened());
    }
    alerts.clear();
    Start next;
    EXPECT_FALSE(next.controller.movie());
    EXPECT_TRUE(toldNotReopened());
    EXPECT_TRUE(alerts.isEmpty()) << alerts.join(" | ").toStdString();
}
