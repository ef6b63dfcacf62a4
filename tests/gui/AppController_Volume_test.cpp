// The volume commands on both scales, mute, the digital-output detection and
// the reopen it causes, the audio-track choice, and the wheel and the volume
// keys through the X server, with the default output device played by a fake.
#include "ControllerTestFixture.h"

#include "Interface/HoverButton.h"
#include "Interface/PlayPanel.h"
#include "Interface/SkinStyle.h"
#include "Interface/TRSlider.h"
#include "Movie/FFAudioTrack.h"
#include "Platform/ImageLoader.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"
#include "XDrivenWindow.h"
#include "support/DiskAudio.h"
#include "support/FakeAudioOutputDevice.h"
#include "support/PassThroughClips.h"
#include "support/XKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSlider>
#include <QTest>

#include <cmath>
#include <thread>
#include <vector>

namespace {

// Puts a fake output device under a real controller. The base class builds the controller in its
// own SetUp, so the device has to be arranged before that runs. The tests then change settings or
// call the controller and compare the stored volume, the device's level, the logged message and
// the mute button's image.
class VolumeTest : public ControllerTest {
protected:
    void SetUp() override
    {
        // Must be installed before ControllerTest::SetUp, which constructs and awakes the
        // controller; the level of 0.5 has to be in place when the controller reads it at
        // start-up.
        setAudioOutputDeviceFactory([this] {
            auto made = std::make_unique<FakeAudioOutputDevice>();
            // Ownership leaves with the returned pointer, so the test keeps only this plain
            // pointer for steering the fake and looking at it.
            device = made.get();
            made->setLevel(0.5f);
            made->setDigital(startDigital);
            return made;
        });
        ControllerTest::SetUp();
        // The factory captures this fixture, so it is taken out again before it could be called
        // for a later test, when the fixture is gone.
        setAudioOutputDeviceFactory(nullptr);
        // Fails when start-up never asked the factory for a device; the tests dereference the
        // pointer without a check of their own.
        ASSERT_NE(device, nullptr);
    }

    UserDefaults &defaults() { return UserDefaults::standard(); }
    QString lastMessage() const { return messages.isEmpty() ? QString() : messages.last(); }
    QString muteImage() const { return window.muteButton()->property("imageName").toString(); }

    // An AVI named as the recorder names its recordings, with AC-3 5.1 sound.
    static QString ac3Recording()
    {
        return TestSupport::ffmpegFixture("inf0_20261216_090000_0001_ac3.avi",
                                          TestSupport::testSource("160x120", 25, 6, 6) +
                                              QStringList{"-c:v", "mpeg4", "-g", "1", "-c:a", "ac3"});
    }
    // AC-3 5.1 with a 440 Hz tone of a different level in each speaker.
    static QString ac3LevelsRecording()
    {
        // The levels stand in ffmpeg's 5.1 order: front left, front right, centre, low frequency,
        // then left and right surround. One frequency and phase for all makes the peaks of mixed
        // channels simply add up.
        return TestSupport::ffmpegFixture(
            "inf0_20261216_092000_0001_ac3levels.avi",
            TestSupport::testSource("160x120", 25, 4) +
                QStringList{"-f", "lavfi", "-i",
                            "aevalsrc=0.10*sin(2*PI*440*t)|0.05*sin(2*PI*440*t)|0.20*sin(2*PI*440*t)|"
                            "0.30*sin(2*PI*440*t)|0.15*sin(2*PI*440*t)|0.10*sin(2*PI*440*t):s=48000:c=5.1:d=4",
                            "-map", "0:v", "-map", "1:a", "-c:v", "mpeg4", "-g", "1", "-c:a", "ac3", "-b:a", "448k"});
    }
    static QString twoTrackRecording()
    {
        // The map options fix the order of the tracks: the quiet sine becomes audio track 0 and
        // the loud 0.9 tone track 1, so the peak of the sound tells which one was played.
        return TestSupport::ffmpegFixture(
            "inf0_20261216_091000_0001_twotracks.avi",
            TestSupport::testSource("160x120", 25, 4) +
                QStringList{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000:duration=4", "-f", "lavfi",
                            "-i", "aevalsrc=0.9*sin(2*PI*880*t):s=8000:d=4", "-map", "0:v", "-map", "1:a", "-map",
                            "2:a", "-c:v", "mpeg4", "-g", "1", "-c:a", "pcm_s16le"});
    }
    // The assertions here return from this helper only, and the calling test goes on. The last
    // wait is needed because tracks are enabled only once the sound output has been set up on
    // another thread.
    void openRecording(const QString &path)
    {
        ASSERT_FALSE(path.isEmpty());
        setDisplayPlaylist({path});
        ASSERT_TRUE(controller->openCurrentPlaylistItem());
        ASSERT_TRUE(waitForAudioTracks());
    }

    FakeAudioOutputDevice *device = nullptr;
    bool startDigital = false;
};

// The volume as a user reaches it through the X server (xdotool): the wheel
// over the picture, and the keys of the four volume items.
class VolumeKeys : public VolumeTest {
protected:
    void SetUp() override
    {
        VolumeTest::SetUp();
        // Written after the base SetUp, which points the settings at this test's own folder. From
        // 1.0 one step up gives 1.1.
        defaults().setObject(1.0, ZKey::Volume);
        windowId = TestSupport::showForXdotool(window);
    }
    // One notch of the wheel up over the picture, with the modifier held
    // ("" for none).
    void wheelUpOverThePicture(const QString &modifier)
    {
        // xdotool moves the pointer in screen coordinates, hence the mapping to global ones.
        const QPoint centre = window.movieView()->mapToGlobal(window.movieView()->rect().center());
        // The X server sends the wheel to the window under the pointer, so a window covering this
        // one would take it.
        TestSupport::xdotool({"windowraise", windowId});
        // With --sync xdotool returns only after the pointer has moved; otherwise the click could
        // land at the old place.
        TestSupport::xdotool({"mousemove", "--sync", QString::number(centre.x()), QString::number(centre.y())});
        if (modifier.isEmpty())
            TestSupport::xdotool({"click", "4"});
        else
            TestSupport::xdotool({"keydown", modifier, "click", "4", "keyup", modifier});
    }
    float volume() { return defaults().floatForKey(ZKey::Volume); }

    QString windowId;
};

// The largest magnitude of each channel of interleaved float samples.
std::vector<float> channelPeaksOf(const QByteArray &floatSamples, int channels)
{
    // The channel of a sample is its index modulo the channel count, which must therefore not be
    // zero. Bytes after the last whole float are ignored, and empty input gives a peak of 0 for
    // each channel.
    const auto *samples = reinterpret_cast<const float *>(floatSamples.constData());
    std::vector<float> peaks(size_t(channels), 0.0f);
    for (qsizetype i = 0; i < floatSamples.size() / qsizetype(sizeof(float)); ++i)
        peaks[size_t(i % channels)] = std::max(peaks[size_t(i % channels)], std::fabs(samples[i]));
    return peaks;
}

// Counting the samples as one channel gives the peak over all of them, however many channels are
// interleaved.
float peakOf(const QByteArray &floatSamples) { return channelPeaksOf(floatSamples, 1).front(); }

// Decodes with ffmpeg itself, to have a reference that does not depend on the player. A failed run
// or one longer than 60 seconds gives an empty array, whose peaks are 0, so the callers' checks of
// the reference stop the test.
QByteArray ffmpegFloatSound(const QStringList &arguments)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", QStringList{"-v", "error"} + arguments + QStringList{"-f", "f32le", "-"});
    return ffmpeg.waitForFinished(60000) && ffmpeg.exitCode() == 0 ? ffmpeg.readAllStandardOutput() : QByteArray();
}

}

TEST_F(VolumeTest, ApplicationScaleStepsStopAtTheLimits)
{
    // A step is 0.1 on a scale from 0 to 4. At a limit the value stays, as with 4.0 and tag 1, but
    // the message is still shown. The image turns to "volume_off" only at 0.
    const struct {
        float from;
        int tag;
        float to;
        const char *message;
        const char *image;
    } cases[] = {
        {3.9f, 1, 4.0f, "Volume 4.0", "volume_on"},  {4.0f, 1, 4.0f, "Volume 4.0", "volume_on"},
        {0.1f, -1, 0.0f, "Volume 0.0", "volume_off"}, {0.0f, -1, 0.0f, "Volume 0.0", "volume_off"},
        {1.0f, -1, 0.9f, "Volume 0.9", "volume_on"},
    };
    for (const auto &c : cases) {
        // Each case sets its own starting value, so the order of the cases does not matter.
        defaults().setObject(double(c.from), ZKey::Volume);
        controller->volumeAction(c.tag);
        EXPECT_FLOAT_EQ(defaults().floatForKey(ZKey::Volume), c.to) << c.from;
        EXPECT_EQ(lastMessage(), c.message) << c.from;
        EXPECT_EQ(muteImage(), c.image) << c.from;
        EXPECT_EQ(window.volumeSlider()->value(), AppController::volumeSliderPosition(c.to));
    }
    EXPECT_EQ(device->writes(), 0) << "the system level is left alone";
}

TEST_F(VolumeTest, SystemScaleDrivesTheDeviceAndTheSliderShowsItTimesFour)
{
    defaults().setObject(true, ZKey::UpdateSystemVolume);
    EXPECT_FLOAT_EQ(controller->systemVolumeLevel(), 0.5f) << "read at start-up";
    // A step on the system scale is 0.05 of a level that runs from 0 to 1: 0.5 becomes 0.55, which
    // the slider shows as 0.55 * 4 = 2.2.
    controller->volumeAction(1);
    EXPECT_FLOAT_EQ(*device->level(), 0.55f);
    EXPECT_EQ(lastMessage(), "System Volume 0.55");
    EXPECT_EQ(window.volumeSlider()->value(), AppController::volumeSliderPosition(2.2f));
    // The slider's 2.0 on the system scale is the level 0.5.
    window.volumeSlider()->setValue(AppController::volumeSliderPosition(2.0f));
    EXPECT_FLOAT_EQ(*device->level(), 0.5f);
    // On this scale setVolume takes the device's level, not the slider's value: 1.3 is cut to 1.0,
    // where a slider value would have given 0.325.
    controller->setVolume(1.3f);
    EXPECT_FLOAT_EQ(*device->level(), 1.0f);
    controller->volumeAction(1);
    EXPECT_EQ(lastMessage(), "System Volume 1.00");
    EXPECT_FLOAT_EQ(defaults().floatForKey(ZKey::Volume), 1.0f) << "the application volume is left alone";

    // Muting on the system scale writes 0, unmuting the level back.
    controller->muteAction();
    EXPECT_EQ(lastMessage(), "Mute");
    EXPECT_FLOAT_EQ(*device->level(), 0.0f);
    EXPECT_TRUE(window.muteButton()->isChecked());
    EXPECT_EQ(muteImage(), "volume_off");
    controller->muteAction();
    EXPECT_EQ(lastMessage(), "Unmute");
    EXPECT_FLOAT_EQ(*device->level(), 1.0f);
    EXPECT_FALSE(window.muteButton()->isChecked());
}

TEST_F(VolumeTest, AltChoosesTheOtherScaleButNotForMuting)
{
    defaults().setObject(1.0, ZKey::Volume);
    // volumeAction is given only a tag, so Alt has to reach it through the application's keyboard
    // state, which this key event sets; the assertion below makes sure that it did.
    QTest::keyPress(&window, Qt::Key_Alt, Qt::AltModifier);
    ASSERT_TRUE(QGuiApplication::keyboardModifiers() & Qt::AltModifier);
    controller->volumeAction(1);
    EXPECT_FLOAT_EQ(*device->level(), 0.55f) << "Alt with the setting off: the system scale";
    EXPECT_FLOAT_EQ(defaults().floatForKey(ZKey::Volume), 1.0f);
    // Counting writes also catches one that leaves the level as it was, which comparing levels
    // would miss.
    const int writes = device->writes();
    controller->muteAction();
    EXPECT_EQ(device->writes(), writes) << "muting with Alt is the application's mute";
    // Undoes the mute above, so that the last step starts from an unmuted 1.0.
    controller->muteAction();
    QTest::keyRelease(&window, Qt::Key_Alt, Qt::NoModifier);
    controller->volumeAction(1);
    EXPECT_FLOAT_EQ(defaults().floatForKey(ZKey::Volume), 1.1f);
}

TEST_F(VolumeTest, AnUnreadableDeviceLevelIsNeverWrittenBack)
{
    // An empty level is what the fake gives for a device that cannot tell its volume;
    // systemVolume() reports it as -1.
    device->setLevel(std::nullopt);
    ASSERT_FLOAT_EQ(controller->systemVolume(), -1);
    // A level of -1 read at start-up stands for a device without a level.
    defaults().setObject(true, ZKey::UpdateSystemVolume);
    // Muting would write 0 and unmuting the remembered level. Without a level to go back to,
    // neither may touch the device.
    controller->setMuted(true);
    controller->setMuted(false);
    EXPECT_EQ(device->writes(), 0);
}

TEST_F(VolumeTest, DigitalDeviceRefusesVolumeChangesAndPassesAc3Through)
{
    device->setDigital(true);
    // Changing the fake alone tells the controller nothing; this call makes it look at the device
    // again.
    controller->audioDeviceChanged();
    ASSERT_TRUE(controller->audioDeviceSupportsDigital());
    EXPECT_EQ(controller->audioDeviceText(), "Digital");
    // The device is digital already, but the output text describes the open movie's sound, and no
    // movie is open yet.
    EXPECT_EQ(controller->audioOutText(), "None");
    defaults().setObject(true, ZKey::UpdateSystemVolume);
    controller->volumeAction(1);
    EXPECT_EQ(lastMessage(), "System Volume cannot be changed in Digital-Out Device");
    EXPECT_FLOAT_EQ(*device->level(), 0.5f);
    // Back to the application scale, so that the refusal checked below is the one for the movie's
    // volume, with its different message.
    defaults().setObject(false, ZKey::UpdateSystemVolume);

    openRecording(ac3Recording());
    EXPECT_EQ(controller->audioOutText(), "Digital");
    // A cast to a reference throws when the track is of another type, so the test fails here
    // rather than reading through a null pointer.
    auto &track = dynamic_cast<FFAudioTrack &>(*controller->movie()->audioTracks().front()->impl());
    EXPECT_TRUE(track.isPassThrough());
    controller->volumeAction(1);
    EXPECT_EQ(lastMessage(), "Volume cannot be changed in Digital-Out");
    // Passed-through AC-3 is still encoded and cannot be scaled, so the movie stays at full
    // volume.
    EXPECT_FLOAT_EQ(controller->movie()->volume(), 1.0f);
    // The movie is opened anew below, since the changed setting is to be seen in how the sound is
    // set up on opening.
    controller->closeMovie();

    // With the setting off the AC-3 sound is decoded.
    defaults().setObject(false, ZKey::AutodetectDigitalAudioOut);
    openRecording(ac3Recording());
    EXPECT_EQ(controller->audioOutText(), "Analog");
    EXPECT_FALSE(dynamic_cast<FFAudioTrack &>(*controller->movie()->audioTracks().front()->impl()).isPassThrough());
}

TEST_F(VolumeTest, ADeviceTurningDigitalWhilePlayingReopensTheMovieAtItsTimePlaying)
{
    openRecording(ac3Recording());
    ASSERT_TRUE(waitForTime(1.0f));
    const ZMovie *before = controller->movie();
    const qint64 recording = controller->currentPlayFileCnt();
    ASSERT_TRUE(controller->isRunning());
    EXPECT_EQ(controller->audioOutText(), "Analog");

    // A notice that changes nothing does nothing.
    std::thread([this] { device->change(); }).join();
    settle();
    EXPECT_EQ(controller->movie(), before);

    device->setDigital(true);
    // Taken before the notices, while the first movie is still open.
    const float time = currentTime();
    // The device's thread tells of the change twice; one reopen follows.
    std::thread([this] {
        device->change();
        device->change();
    }).join();
    // The movie can be absent for a moment during the reopening, so the wait asks for it too
    // before the track is read.
    ASSERT_TRUE(waitFor([&] { return controller->audioOutText() == "Digital" && controller->movie(); }));
    const auto &track = dynamic_cast<FFAudioTrack &>(*controller->movie()->audioTracks().front()->impl());
    EXPECT_TRUE(track.isPassThrough());
    EXPECT_TRUE(waitFor([&] { return controller->movie()->rate() != 0; })) << "playing again";
    EXPECT_TRUE(waitFor([&] { return currentTime() >= time - 0.5f; })) << "at the time it was at";
    EXPECT_TRUE(controller->isRunning()) << "previous and next keep working";
    EXPECT_EQ(controller->currentPlayFileCnt(), recording);
}

TEST_F(VolumeTest, AudioTrackItemsAndRotationChangeWhatIsHeard)
{
    QMenu movieMenu;
    // An item that was there before must stay first; the track items follow it, so track 0 is at
    // index 1 of the menu.
    movieMenu.addAction("Before");
    controller->setMovieMenu(&movieMenu);
    const QString path = twoTrackRecording();
    ASSERT_FALSE(path.isEmpty());
    // The second track's peak is measured in the file itself, as encoding may change it slightly
    // from the 0.9 asked for.
    const float secondPeak = peakOf(ffmpegFloatSound({"-i", path, "-map", "0:a:1"}));
    ASSERT_GT(secondPeak, 0.8f);

    defaults().setObject(0.5, ZKey::Volume);
    QTemporaryDir dir;
    const QString soundFile = dir.filePath("sound.raw");
    {
        // The block ends the disk output's life before the file is read below.
        DiskAudio disk(soundFile);
        openRecording(path);
        QStringList titles;
        for (QAction *item : movieMenu.actions())
            titles << item->text() + (item->isChecked() ? "*" : "");
        // The item from before, one for each of the two tracks, and the rotation; a star marks a
        // checked item.
        ASSERT_EQ(titles.size(), 4);
        EXPECT_EQ(titles[0], "Before");
        EXPECT_TRUE(titles[1].endsWith("*"));
        EXPECT_FALSE(titles[2].endsWith("*"));
        EXPECT_EQ(titles[3], "Sound Track Rotation");
        EXPECT_EQ(movieMenu.actions()[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
        ASSERT_TRUE(waitForTime(0.5f));

        // Rotation goes from track 0 to the next, so index 1 becomes the only one enabled and its
        // item the checked one.
        movieMenu.actions()[3]->trigger();
        EXPECT_TRUE(lastMessage().endsWith(" selected")) << lastMessage().toStdString();
        EXPECT_EQ(controller->audioTrackIndexSet(), std::set<int>{1});
        EXPECT_TRUE(movieMenu.actions()[2]->isChecked());
        EXPECT_FALSE(movieMenu.actions()[1]->isChecked());
        EXPECT_TRUE(waitFor([&] { return controller->movie()->rate() != 0; })) << "the rate is kept";
        const float rotatedAt = currentTime();
        // Another second of playing gives the second track time to be written to the file.
        ASSERT_TRUE(waitForTime(rotatedAt + 1.0f));
        controller->closeMovie();
    }
    // The output reopened for the second track: its loud tone is what was
    // written, at the volume chosen.
    QFile file(soundFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // About 0.5 * 0.9 = 0.45. The peak is taken over the whole file, first track included, which
    // works because that track is much quieter.
    EXPECT_NEAR(peakOf(file.readAll()), 0.5f * secondPeak, 0.02f);
}

TEST_F(VolumeTest, HalfVolumePlaysAFiveOneMixAtHalfTheLevelOfFfmpegsStereoMix)
{
    const QString path = ac3LevelsRecording();
    ASSERT_FALSE(path.isEmpty());
    // Asking ffmpeg for two channels applies its default downmix, the reference for the player's
    // own.
    const std::vector<float> stereo = channelPeaksOf(ffmpegFloatSound({"-i", path, "-map", "0:a", "-ac", "2"}), 2);
    // Left: front left, and centre and left surround at -3 dB.
    ASSERT_NEAR(stereo[0], 0.10f + 0.707f * (0.20f + 0.15f), 0.02f);
    ASSERT_NEAR(stereo[1], 0.05f + 0.707f * (0.20f + 0.10f), 0.02f);

    defaults().setObject(0.5, ZKey::Volume);
    QTemporaryDir dir;
    const QString soundFile = dir.filePath("sound.raw");
    {
        DiskAudio disk(soundFile);
        openRecording(path);
        ASSERT_TRUE(waitForTime(1.5f));
        controller->closeMovie();
    }
    QFile file(soundFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<float> played = channelPeaksOf(file.readAll(), 2);
    // The tolerance is 2 % of the reference: the left peak is to be about 0.174, give or take
    // 0.007.
    EXPECT_NEAR(played[0], 0.5f * stereo[0], 0.02f * stereo[0]);
    EXPECT_NEAR(played[1], 0.5f * stereo[1], 0.02f * stereo[1]);
}

TEST_F(VolumeTest, AMovieWithoutSoundShowsNoSoundTrack)
{
    QMenu movieMenu;
    controller->setMovieMenu(&movieMenu);
    openRecording(clip("nosound", 2));
    // One disabled item stands for the missing tracks, and there is no rotation item either.
    ASSERT_EQ(movieMenu.actions().size(), 1);
    EXPECT_EQ(movieMenu.actions()[0]->text(), "No Sound Track");
    EXPECT_FALSE(movieMenu.actions()[0]->isEnabled());
}

TEST_F(VolumeKeys, TheWheelOverThePictureWithAltDrivesTheOtherScale)
{
    wheelUpOverThePicture(QString());
    // The click travels through the X server, so its effect has to be waited for.
    ASSERT_TRUE(waitFor([&] { return volume() > 1.0f; }));
    EXPECT_FLOAT_EQ(volume(), 1.1f);
    EXPECT_FLOAT_EQ(*device->level(), 0.5f);

    wheelUpOverThePicture(QStringLiteral("alt"));
    ASSERT_TRUE(waitFor([&] { return *device->level() > 0.5f; })) << "Alt with the wheel: the system scale";
    EXPECT_FLOAT_EQ(*device->level(), 0.55f);
    EXPECT_FLOAT_EQ(volume(), 1.1f);
    EXPECT_EQ(messages.last(), "System Volume 0.55");
}

TEST_F(VolumeKeys, EachVolumeItemsKeyActsOnItsOwnScale)
{
    // The cases build on each other from volume 1.0 and level 0.5, so their order matters. With
    // the setting off, Ctrl steps the volume and Alt the level; with it on they swap. Each row
    // gives both values, to show that the other scale stayed.
    const struct {
        bool updateSystemVolume;
        QString key;
        float volume, level;  // after the key
        QString message;
    } cases[] = {
        {false, "ctrl+Up", 1.1f, 0.5f, "Volume 1.1"},
        {false, "alt+Up", 1.1f, 0.55f, "System Volume 0.55"},
        {false, "alt+Down", 1.1f, 0.5f, "System Volume 0.50"},
        {false, "ctrl+Down", 1.0f, 0.5f, "Volume 1.0"},
        {true, "ctrl+Up", 1.0f, 0.55f, "System Volume 0.55"},
        {true, "alt+Up", 1.1f, 0.55f, "Volume 1.1"},
        {true, "alt+Down", 1.0f, 0.55f, "Volume 1.0"},
        {true, "ctrl+Down", 1.0f, 0.5f, "System Volume 0.50"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.key + (c.updateSystemVolume ? " system" : " application")).toStdString());
        defaults().setObject(c.updateSystemVolume, ZKey::UpdateSystemVolume);
        // The setting is written directly here, so the menu items have to be told to take their
        // keys and scales from it.
        controller->updateVolumeMenuItems();
        // Emptied before the key, so that the wait below ends on this key's message and not on an
        // earlier one.
        messages.clear();
        ASSERT_TRUE(TestSupport::typeXKeys(windowId, c.key));
        ASSERT_TRUE(waitFor([&] { return !messages.isEmpty(); }));
        EXPECT_EQ(messages.last(), c.message);
        EXPECT_FLOAT_EQ(volume(), c.volume);
        EXPECT_FLOAT_EQ(*device->level(), c.level);
    }
}

TEST_F(VolumeTest, TheFullScreenMuteButtonShowsTheLoudnessAndMutes)
{
    PlayPanel *panel = controller->playPanel();
    ASSERT_TRUE(panel);
    HoverButton *mute = panel->muteButton();
    // The volumes lie on both sides of each change of image: between 1.3 and 1.4, and between 2.6
    // and 2.7. Only 0 shows the mute image.
    const struct {
        float volume;
        const char *image;
    } cases[] = {{0.0f, "FSVolumeMute"}, {0.5f, "FSVolume1"}, {1.3f, "FSVolume1"}, {1.4f, "FSVolume2"},
                 {2.6f, "FSVolume2"},    {2.7f, "FSVolume3"}, {4.0f, "FSVolume3"}};
    for (const auto &c : cases) {
        controller->setVolume(c.volume);
        EXPECT_EQ(mute->imageName(), c.image) << c.volume;
        EXPECT_EQ(mute->pressedImageName(), QString(c.image) + "Pressed") << c.volume;
    }
    // The last case left the volume at 4.0, so unmuting has to bring "FSVolume3" back.
    mute->click();
    EXPECT_TRUE(controller->isMuted());
    EXPECT_EQ(mute->imageName(), "FSVolumeMute");
    EXPECT_TRUE(mute->isChecked());
    // The main window's button follows, as both show the same muted state.
    EXPECT_TRUE(window.muteButton()->isChecked());
    mute->click();
    EXPECT_FALSE(controller->isMuted());
    EXPECT_EQ(mute->imageName(), "FSVolume3");
    // The volume slider is drawn from the "FSVolume" images.
    EXPECT_EQ(panel->volumeSlider()->style(), SkinStyle::shared("FSVolume"));
    EXPECT_FALSE(loadNamedPixmap("FSVolumeSliderKnob").isNull());
}
