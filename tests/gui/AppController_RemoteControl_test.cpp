// The remote control through the controller: listening by the setting and
// the application's activity, the repeat of held buttons on hand-moved
// timers, the play button by state, the quit, and the media keys' service
// on a private session bus driven by dbus-send and heard with dbus-monitor.
#include "ControllerTestFixture.h"

#include "Platform/MediaPlayerService.h"
#include "RemoteScreenModes.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"
#include "support/FakeRemoteSource.h"
#include "support/ManualTimers.h"

#include <QDBusConnection>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

namespace {

class RecordingScreenModes : public RemoteScreenModes {
public:
    void beginFullScreen() override { calls << "beginFullScreen"; }
    void fullNavigationAction() override { calls << "fullNavigationAction"; }
    void selectUpper() override { calls << "selectUpper"; }
    void selectLower() override { calls << "selectLower"; }
    QStringList calls;
};

class RemoteControlTest : public ControllerTest {
protected:
    void SetUp() override
    {
        UserDefaults::standard().setStorageFolder(settings.path());
        UserDefaults::standard().setObject(true, ZKey::SupportAppleRemote);
        UserDefaults::standard().setObject(false, ZKey::UpdateSystemVolume);
        UserDefaults::standard().setObject(1.0f, ZKey::Volume);
        ControllerTest::SetUp();
        controller->setRemoteScreenModes(&screenModes);
        ASSERT_NE(remote(), nullptr);
    }
    void TearDown() override
    {
        ControllerTest::TearDown();
    }
    TestSupport::FakeRemoteSource *remote() const { return sources->source(); }
    // The main window is the key window with the movie view focused.
    void focusMovieView()
    {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
        window.movieView()->setFocus();
        ASSERT_TRUE(waitFor([&] { return window.focusWidget() == window.movieView(); }));
    }
    void click(int button)
    {
        remote()->press(button);
        remote()->release(button);
    }
    int messagesContaining(const QString &text) const
    {
        return int(std::count_if(messages.begin(), messages.end(), [&](const QString &m) { return m.contains(text); }));
    }
    void openPlayingClip(double seconds = 10)
    {
        setDisplayPlaylist({clip("remote", seconds)});
        ASSERT_TRUE(controller->openCurrentPlaylistItem());
        ASSERT_TRUE(waitFor([&] { return controller->movie() && controller->movie()->rate() != 0; }));
    }
    float volume() const { return UserDefaults::standard().floatForKey(ZKey::Volume); }

    // Made before the controller, which takes its timer and sources at awake.
    std::unique_ptr<TestSupport::ManualTimers> timers = std::make_unique<TestSupport::ManualTimers>();
    std::unique_ptr<TestSupport::FakeRemoteSources> sources = std::make_unique<TestSupport::FakeRemoteSources>();
    RecordingScreenModes screenModes;
};

}

TEST_F(RemoteControlTest, HeardOnlyWithTheSettingWhileTheApplicationIsActive)
{
    EXPECT_FALSE(remote()->listening);
    controller->applicationWillBecomeActive();
    EXPECT_TRUE(remote()->listening);
    EXPECT_TRUE(remote()->grabbed);
    controller->applicationWillResignActive();
    EXPECT_FALSE(remote()->listening);
    focusMovieView();
    remote()->press(RemoteButton::Plus);
    EXPECT_FLOAT_EQ(volume(), 1.0f);

    UserDefaults::standard().setObject(false, ZKey::SupportAppleRemote);
    controller->applicationWillBecomeActive();
    EXPECT_FALSE(remote()->listening);
}

TEST_F(RemoteControlTest, AVolumeButtonHeldForAHalfSecondAndMoreGivesSevenSteps)
{
    focusMovieView();
    controller->applicationWillBecomeActive();
    remote()->press(RemoteButton::Plus);
    EXPECT_NEAR(volume(), 1.1f, 1e-4);
    timers->advance(0.499);
    EXPECT_NEAR(volume(), 1.1f, 1e-4);
    timers->advance(0.056);  // 0.5, 0.51, 0.52, 0.53, 0.54, 0.55
    EXPECT_NEAR(volume(), 1.7f, 1e-4);
    remote()->release(RemoteButton::Plus);
    timers->advance(1.0);
    EXPECT_NEAR(volume(), 1.7f, 1e-4);

    // Releasing menu or play leaves a running repeat alone.
    remote()->press(RemoteButton::Minus);
    remote()->release(RemoteButton::Menu);
    remote()->release(RemoteButton::Play);
    timers->advance(0.5);
    remote()->release(RemoteButton::Minus);
    EXPECT_NEAR(volume(), 1.5f, 1e-4);

    // Away from the movie view, plus and minus move the navigation list.
    window.dashcamArea()->recordingTable()->setFocus();
    ASSERT_TRUE(waitFor([&] { return window.focusWidget() != window.movieView(); }));
    click(RemoteButton::Plus);
    click(RemoteButton::Minus);
    EXPECT_EQ(screenModes.calls, (QStringList{"selectUpper", "selectLower"}));
    EXPECT_NEAR(volume(), 1.5f, 1e-4);
}

TEST_F(RemoteControlTest, HeldLeftSeeksAgainAndAgainUntilReleased)
{
    openPlayingClip();
    controller->applicationWillBecomeActive();
    messages.clear();
    remote()->press(RemoteButton::LeftHold);
    timers->advance(0.555);
    remote()->release(RemoteButton::LeftHold);
    timers->advance(1.0);
    EXPECT_EQ(messagesContaining("Backward 5 sec."), 7);

    // A short left or right is one seek; identifiers outside the table do nothing.
    click(RemoteButton::Left);
    click(128);
    click(256);
    timers->advance(1.0);
    EXPECT_EQ(messagesContaining("Backward 5 sec."), 8);
}

TEST_F(RemoteControlTest, PlayPausesAPlayingMovieAndPlaysAPausedOneInFullScreen)
{
    openPlayingClip();
    focusMovieView();
    controller->applicationWillBecomeActive();
    click(RemoteButton::Play);
    ASSERT_TRUE(waitFor([&] { return controller->movie()->rate() == 0; }));
    EXPECT_TRUE(screenModes.calls.isEmpty());
    click(RemoteButton::Play);
    ASSERT_TRUE(waitFor([&] { return controller->movie()->rate() != 0; }));
    EXPECT_EQ(screenModes.calls, QStringList{"beginFullScreen"});
    click(RemoteButton::MenuHold);
    EXPECT_EQ(screenModes.calls, (QStringList{"beginFullScreen", "fullNavigationAction"}));
}

TEST_F(RemoteControlTest, HoldingPlayQuitsThroughTheNormalShutDownWhichSavesTheState)
{
    UserDefaults::standard().setObject(true, ZKey::RememberLastPlay);
    const QStringList files{clip("quit", 2)};
    // The launch runs in the event loop, as the program's own does: the open
    // waits for its probe in a loop of its own, which a quit ends too.
    QTimer::singleShot(0, controller.get(), [&] {
        controller->launch(*qApp, files);
        controller->applicationWillBecomeActive();
        remote()->press(RemoteButton::PlayHold);
        // Runs only when the event loop did not end.
        QMetaObject::invokeMethod(controller.get(), [] { QCoreApplication::exit(7); }, Qt::QueuedConnection);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(UserDefaults::standard().hasUserValue(ZKey::Playlist));
}

namespace {

// A private session bus for one test: the controller's media keys are on it.
class MediaKeysTest : public RemoteControlTest {
protected:
    void SetUp() override
    {
        daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        ASSERT_TRUE(daemon.waitForReadyRead(30000));
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        QDBusConnection bus = QDBusConnection::connectToBus(address, "zelvik-media-keys");
        ASSERT_TRUE(bus.isConnected());
        sources.reset();
        sources = std::make_unique<TestSupport::FakeRemoteSources>(bus);
        RemoteControlTest::SetUp();
    }
    void TearDown() override
    {
        RemoteControlTest::TearDown();
        QDBusConnection::disconnectFromBus("zelvik-media-keys");
        daemon.kill();
        daemon.waitForFinished();
    }
    // dbus-send, run while the event loop serves the service.
    QString send(const QStringList &arguments)
    {
        QProcess client;
        client.start("dbus-send", QStringList{"--bus=" + address, "--print-reply",
                                              QString("--dest=") + MediaPlayerService::serviceName,
                                              MediaPlayerService::objectPath} +
                                      arguments);
        EXPECT_TRUE(waitFor([&] { return client.state() == QProcess::NotRunning; }));
        EXPECT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();
        return QString::fromUtf8(client.readAllStandardOutput());
    }

    QProcess daemon;
    QString address;
};

}

TEST_F(MediaKeysTest, PlayPauseFromDbusSendTogglesAPlayingRecording)
{
    openPlayingClip();
    controller->applicationWillBecomeActive();
    EXPECT_TRUE(send({"org.freedesktop.DBus.Properties.Get", "string:org.mpris.MediaPlayer2.Player",
                      "string:PlaybackStatus"})
                    .contains("Playing"));
    const QString metadata =
        send({"org.freedesktop.DBus.Properties.Get", "string:org.mpris.MediaPlayer2.Player", "string:Metadata"});
    EXPECT_TRUE(metadata.contains("xesam:url")) << metadata.toStdString();
    EXPECT_TRUE(metadata.contains("inf0_remote_083000_0001_key.avi")) << metadata.toStdString();

    send({"org.mpris.MediaPlayer2.Player.PlayPause"});
    ASSERT_TRUE(waitFor([&] { return controller->movie()->rate() == 0; }));
    EXPECT_TRUE(send({"org.freedesktop.DBus.Properties.Get", "string:org.mpris.MediaPlayer2.Player",
                      "string:PlaybackStatus"})
                    .contains("Paused"));
    send({"org.mpris.MediaPlayer2.Player.PlayPause"});
    ASSERT_TRUE(waitFor([&] { return controller->movie()->rate() != 0; }));

    // Seek goes by an offset in microseconds.
    send({"org.mpris.MediaPlayer2.Player.Pause"});
    ASSERT_TRUE(waitFor([&] { return controller->movie()->rate() == 0; }));
    const float before = currentTime();
    send({"org.mpris.MediaPlayer2.Player.Seek", "int64:3000000"});
    EXPECT_TRUE(waitForTimeNear(before + 3));

    // Off the bus once the application is no longer active.
    controller->applicationWillResignActive();
    QProcess client;
    EXPECT_NE(client.execute("dbus-send", {"--bus=" + address, "--print-reply",
                                           QString("--dest=") + MediaPlayerService::serviceName,
                                           MediaPlayerService::objectPath, "org.mpris.MediaPlayer2.Player.Play"}),
              0);
}

namespace {

// What a client hears on the bus: dbus-monitor's record of the player's
// Seeked signals and property changes.
class BusSignals {
public:
    explicit BusSignals(const QString &address)
    {
        _monitor.start("dbus-monitor",
                       {"--address", address, "type='signal',interface='org.mpris.MediaPlayer2.Player',member='Seeked'",
                        "type='signal',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged'"});
    }
    ~BusSignals()
    {
        _monitor.kill();
        _monitor.waitForFinished();
    }
    // The monitor is in place once the bus took its name back.
    bool ready() { return text().contains("member=NameLost"); }
    QString text()
    {
        _text += QString::fromUtf8(_monitor.readAllStandardOutput());
        return _text;
    }
    // The positions the Seeked signals gave, in order.
    std::vector<qint64> seeked()
    {
        std::vector<qint64> positions;
        static const QRegularExpression signal(R"(member=Seeked\s+int64 (-?\d+))");
        for (auto match = signal.globalMatch(text()); match.hasNext();)
            positions.push_back(match.next().captured(1).toLongLong());
        return positions;
    }
private:
    QProcess _monitor;
    QString _text;
};

}

TEST_F(MediaKeysTest, VolumeIsWritableAndEachJumpIsSignalled)
{
    openPlayingClip();
    controller->applicationWillBecomeActive();
    BusSignals heard(address);
    ASSERT_TRUE(waitFor([&] { return heard.ready(); })) << heard.text().toStdString();

    // The volume is the application's: a client sets it, within its scale,
    // and hears the change.
    send({"org.freedesktop.DBus.Properties.Set", "string:org.mpris.MediaPlayer2.Player", "string:Volume",
          "variant:double:0.5"});
    EXPECT_TRUE(waitFor([&] { return volume() == 0.5f; })) << volume();
    EXPECT_FLOAT_EQ(controller->movie()->volume(), 0.5f);
    EXPECT_TRUE(
        send({"org.freedesktop.DBus.Properties.Get", "string:org.mpris.MediaPlayer2.Player", "string:Volume"})
            .contains("double 0.5"));
    EXPECT_TRUE(waitFor([&] { return heard.text().contains(QRegularExpression(R"("Volume"\s+variant\s+double 0.5)")); }))
        << heard.text().toStdString();
    send({"org.freedesktop.DBus.Properties.Set", "string:org.mpris.MediaPlayer2.Player", "string:Volume",
          "variant:double:-1"});
    EXPECT_TRUE(waitFor([&] { return volume() == 0; })) << volume();
    send({"org.freedesktop.DBus.Properties.Set", "string:org.mpris.MediaPlayer2.Player", "string:Volume",
          "variant:double:9"});
    EXPECT_TRUE(waitFor([&] { return volume() == 4; })) << volume();

    // Seek, SetPosition and a seek in the window each give a Seeked signal
    // with the new position.
    send({"org.mpris.MediaPlayer2.Player.Pause"});
    ASSERT_TRUE(waitFor([&] { return controller->movie()->rate() == 0; }));
    const float before = currentTime();
    send({"org.mpris.MediaPlayer2.Player.Seek", "int64:3000000"});
    ASSERT_TRUE(waitFor([&] { return heard.seeked().size() >= 1; })) << heard.text().toStdString();
    EXPECT_NEAR(double(heard.seeked()[0]), (double(before) + 3) * 1e6, 1000);

    const QString metadata =
        send({"org.freedesktop.DBus.Properties.Get", "string:org.mpris.MediaPlayer2.Player", "string:Metadata"});
    const QString track = QRegularExpression(R"re(object path "([^"]+)")re").match(metadata).captured(1);
    ASSERT_FALSE(track.isEmpty()) << metadata.toStdString();
    send({"org.mpris.MediaPlayer2.Player.SetPosition", "objpath:" + track, "int64:2000000"});
    ASSERT_TRUE(waitFor([&] { return heard.seeked().size() >= 2; })) << heard.text().toStdString();
    EXPECT_EQ(heard.seeked()[1], 2000000);
    EXPECT_TRUE(waitForTimeNear(2));

    controller->gotoTime(5);
    controller->gotoBeginning();
    ASSERT_TRUE(waitFor([&] { return heard.seeked().size() >= 4; })) << heard.text().toStdString();
    EXPECT_EQ(heard.seeked()[2], 5000000);
    EXPECT_EQ(heard.seeked()[3], 0);
}
