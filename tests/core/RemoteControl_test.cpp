// The input component: its sources start and stop with listening, and their
// buttons reach the delegate only while it listens; the input devices'
// source leaves out what is no input device and watches its folder for
// devices plugged in and out.
#include "Platform/EvdevRemoteSource.h"
#include "Platform/InputDeviceFolder.h"
#include "Platform/RemoteControl.h"
#include "support/FakeRemoteSource.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Stands in for the player and keeps what a RemoteControl hands on, in order of arrival, so that a
// test can compare whole lists. Nothing is filtered here: a button, command or volume that arrives
// while the remote isn't listening shows up as an extra entry. The folder tests work one level
// lower, on plain files in a temporary folder that take the place of device nodes, and need a
// delegate only to build a remote.
class RecordingDelegate : public RemoteControlDelegate {
public:
    void sendRemoteButtonEvent(int buttonID, bool pressedDown, RemoteControl *remote) override
    {
        buttons.emplace_back(buttonID, pressedDown);
        // Only the last sender is kept, enough to check that the remote names itself.
        from = remote;
    }
    void mediaPlayerCommand(MediaCommand command, qint64 microseconds) override
    {
        commands.emplace_back(command, microseconds);
    }
    void mediaPlayerSetVolume(double volume) override { volumes.push_back(volume); }
    MediaPlayerState mediaPlayerState() const override { return {}; }

    std::vector<std::pair<int, bool>> buttons;
    std::vector<std::pair<MediaCommand, qint64>> commands;
    std::vector<double> volumes;
    RemoteControl *from = nullptr;
};

}

TEST(RemoteControl, PassesButtonsOnOnlyWhileListening)
{
    TestSupport::FakeRemoteSources sources;
    // Declared before the remote, so it is destroyed after it and outlives every call the remote
    // can make.
    RecordingDelegate delegate;
    RemoteControl remote(delegate);
    remote.addDevice(RemoteDeviceKind::InputDeviceRemotes);
    // The same kind is added twice on purpose; the exact lists below still allow one report for
    // each press and each release.
    remote.addDevice(RemoteDeviceKind::InputDeviceRemotes);
    // Set before listening begins; the source shows it as grabbed once started.
    remote.setExclusive(true);
    TestSupport::FakeRemoteSource *source = sources.source();
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->listening);

    source->press(RemoteButton::Play);
    EXPECT_TRUE(delegate.buttons.empty());

    remote.startListening();
    EXPECT_TRUE(remote.isListening());
    EXPECT_TRUE(source->listening);
    EXPECT_TRUE(source->grabbed);
    source->press(RemoteButton::Play);
    source->release(RemoteButton::Play);
    remote.reportCommand(MediaCommand::Seek, -5000000);
    remote.reportVolume(0.5);
    // Play reaches the delegate as the number 16, and the press made before listening must not be
    // in the list.
    EXPECT_EQ(delegate.buttons, (std::vector<std::pair<int, bool>>{{16, true}, {16, false}}));
    EXPECT_EQ(delegate.from, &remote);
    ASSERT_EQ(delegate.commands.size(), 1u);
    // Minus 5000000 microseconds is five seconds back; the sign must survive the way to the
    // delegate.
    EXPECT_EQ(delegate.commands[0].second, -5000000);
    EXPECT_EQ(delegate.volumes, std::vector<double>{0.5});

    remote.stopListening();
    EXPECT_FALSE(source->listening);
    source->press(RemoteButton::Menu);
    remote.reportCommand(MediaCommand::PlayPause, 0);
    remote.reportVolume(1);
    // The lists were not cleared, so the counts must stay at the two buttons, one command and one
    // volume from before the stop.
    EXPECT_EQ(delegate.buttons.size(), 2u);
    EXPECT_EQ(delegate.commands.size(), 1u);
    EXPECT_EQ(delegate.volumes.size(), 1u);
}

TEST(EvdevRemoteSource, FilesThatAreNoInputDevicesAreLeftOut)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const char *name : {"event0", "event1"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not an input device");
    }
    // Without any rights the file can't be opened at all, unless the test runs as root; then its
    // text gives it away, as with event0. The count is zero either way.
    QFile::setPermissions(folder.filePath("event1"), QFileDevice::Permissions());
    RecordingDelegate delegate;
    RemoteControl remote(delegate);
    EvdevRemoteSource source(remote, folder.path());
    source.start(true);
    EXPECT_EQ(source.deviceCount(), 0);
    source.stop();
    // A folder that doesn't exist must simply give no devices.
    EvdevRemoteSource absent(remote, folder.filePath("absent"));
    absent.start(true);
    EXPECT_EQ(absent.deviceCount(), 0);
}

TEST(InputDeviceFolder, ReportsEventDevicesComingAndGoing)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    auto make = [&folder](const char *name) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    };
    make("event0");
    make("mouse0");
    InputDeviceFolder devices(folder.path());
    QStringList appeared;
    QStringList vanished;
    // Connected before watch(): event0 is already there and comes back as its result, so the
    // signal is left for later arrivals.
    QObject::connect(&devices, &InputDeviceFolder::deviceAppeared, [&](const QString &path) { appeared << path; });
    QObject::connect(&devices, &InputDeviceFolder::deviceVanished, [&](const QString &path) { vanished << path; });
    EXPECT_EQ(devices.watch(), QStringList{folder.filePath("event0")});
    ASSERT_TRUE(devices.isWatching());

    // Plugged in: the node appears; other names are not input event devices.
    make("js0");
    // Made after js0, so that a report of js0 would have its chance to spoil the exact comparison
    // below.
    make("event12");
    // qWaitFor runs the event loop, which the folder's change reports need, and gives up after ten
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !appeared.isEmpty(); }, 10000));
    EXPECT_EQ(appeared, QStringList{folder.filePath("event12")});
    // Access granted later counts as appearing again.
    appeared.clear();
    // The node itself is old; only the change of its rights can bring this report.
    QFile::setPermissions(folder.filePath("event0"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !appeared.isEmpty(); }, 10000));
    EXPECT_EQ(appeared, QStringList{folder.filePath("event0")});
    // Unplugged: the node goes.
    QFile::remove(folder.filePath("event12"));
    QFile::remove(folder.filePath("mouse0"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !vanished.isEmpty(); }, 10000));
    EXPECT_EQ(vanished, QStringList{folder.filePath("event12")});

    devices.stopWatching();
    EXPECT_FALSE(devices.isWatching());
    // A missing folder gives an empty list, and zero reads as false.
    EXPECT_FALSE(InputDeviceFolder(folder.filePath("absent")).watch().size());
    // At least one digit must follow "event", and nothing but digits: event12 passes, while a bare
    // "event", a letter or a minus sign does not.
    for (const char *name : {"event", "eventX", "event1a", "event-1"})
        EXPECT_FALSE(InputDeviceFolder::isEventDeviceName(name)) << name;
}

TEST(EvdevRemoteSource, WatchesItsFolderWhileListening)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    RecordingDelegate delegate;
    RemoteControl remote(delegate);
    EvdevRemoteSource source(remote, folder.path());
    EXPECT_FALSE(source.isWatchingFolder());
    // The folder is empty, so watching must not depend on a device being found.
    source.start(false);
    EXPECT_TRUE(source.isWatchingFolder());
    source.stop();
    EXPECT_FALSE(source.isWatchingFolder());
}
