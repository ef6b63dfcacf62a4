// The input component: its sources start and stop with listening, and their
// buttons reach the delegate only while it listens; the input devices'
// source leaves out what is no input device.
#include "Platform/EvdevRemoteSource.h"
#include "Platform/RemoteControl.h"
#include "support/FakeRemoteSource.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class RecordingDelegate : public RemoteControlDelegate {
public:
    void sendRemoteButtonEvent(int buttonID, bool pressedDown, RemoteControl *remote) override
    {
        buttons.emplace_back(buttonID, pressedDown);
        from = remote;
    }
    void mediaPlayerCommand(MediaCommand command, qint64 microseconds) override
    {
        commands.emplace_back(command, microseconds);
    }
    MediaPlayerState mediaPlayerState() const override { return {}; }

    std::vector<std::pair<int, bool>> buttons;
    std::vector<std::pair<MediaCommand, qint64>> commands;
    RemoteControl *from = nullptr;
};

}

TEST(RemoteControl, PassesButtonsOnOnlyWhileListening)
{
    TestSupport::FakeRemoteSources sources;
    RecordingDelegate delegate;
    RemoteControl remote(delegate);
    remote.addDevice(RemoteDeviceKind::InputDeviceRemotes);
    remote.addDevice(RemoteDeviceKind::InputDeviceRemotes);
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
    EXPECT_EQ(delegate.buttons, (std::vector<std::pair<int, bool>>{{16, true}, {16, false}}));
    EXPECT_EQ(delegate.from, &remote);
    ASSERT_EQ(delegate.commands.size(), 1u);
    EXPECT_EQ(delegate.commands[0].second, -5000000);

    remote.stopListening();
    EXPECT_FALSE(source->listening);
    source->press(RemoteButton::Menu);
    remote.reportCommand(MediaCommand::PlayPause, 0);
    EXPECT_EQ(delegate.buttons.size(), 2u);
    EXPECT_EQ(delegate.commands.size(), 1u);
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
    QFile::setPermissions(folder.filePath("event1"), QFileDevice::Permissions());
    RecordingDelegate delegate;
    RemoteControl remote(delegate);
    EvdevRemoteSource source(remote, folder.path());
    source.start(true);
    EXPECT_EQ(source.deviceCount(), 0);
    source.stop();
    EvdevRemoteSource absent(remote, folder.filePath("absent"));
    absent.start(true);
    EXPECT_EQ(absent.deviceCount(), 0);
}
