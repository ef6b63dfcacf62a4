// A recording opened from its row plays its own sound, so does the next one
// of the list on an output of one device; an output that does not set up is
// looked for off the window's thread; and the controller's automatic choice
// of audio tracks.
#include "ControllerTestFixture.h"

#include "support/DiskAudio.h"
#include "support/GeneratedCard.h"
#include "support/LogWatch.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const TestSupport::CardFixture soundCard("card-sound", {"--per-kind", "1", "--seconds", "4"});

float peakOf(const QByteArray &floatSamples)
{
    const auto *samples = reinterpret_cast<const float *>(floatSamples.constData());
    const qsizetype count = floatSamples.size() / qsizetype(sizeof(float));
    float peak = 0;
    for (qsizetype i = 0; i < count; ++i)
        peak = std::max(peak, std::fabs(samples[i]));
    return peak;
}

// The first audio stream as the ffmpeg command decodes it, as float samples.
QByteArray ffmpegDecodedSound(const QString &path)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-i", path, "-map", "0:a:0", "-f", "f32le", "-"});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    return ffmpeg.readAllStandardOutput();
}

// Two audio streams: a quiet tone first, a loud one second.
QString twoTrackClip()
{
    return TestSupport::ffmpegFixture(
        "inf0_20261216_083000_0001_twoaudio.avi",
        TestSupport::testSource("160x120", 25, 3) +
            QStringList{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000:duration=3", "-f", "lavfi", "-i",
                        "sine=frequency=880:sample_rate=8000:duration=3", "-map", "0:v", "-map", "1:a", "-map",
                        "2:a", "-c:v", "mpeg4", "-g", "1", "-c:a", "pcm_s16le"});
}

// A recording of the given seconds whose sound is a tone of `frequency` at
// the recorder's 8 kHz, mono.
QString toneRecording(const QString &name, int frequency, double seconds)
{
    return TestSupport::ffmpegFixture(
        QStringLiteral("inf0_%1_083000_0001_tone.avi").arg(name),
        TestSupport::testSource("160x120", 25, seconds) +
            QStringList{"-f", "lavfi", "-i",
                        QStringLiteral("sine=frequency=%1:sample_rate=8000:duration=%2").arg(frequency).arg(seconds),
                        "-c:v", "mpeg4", "-g", "1", "-c:a", "pcm_s16le"});
}

// The level of one frequency in mono samples at 8 kHz (Goertzel's sum): half
// the amplitude of a sine of that frequency.
double levelAt(const float *samples, int count, double frequency)
{
    const double coefficient = 2 * std::cos(2 * M_PI * frequency / 8000);
    double last = 0;
    double beforeLast = 0;
    for (int i = 0; i < count; ++i) {
        const double value = samples[i] + coefficient * last - beforeLast;
        beforeLast = last;
        last = value;
    }
    return std::sqrt(std::max(0.0, last * last + beforeLast * beforeLast - coefficient * last * beforeLast)) / count;
}

// Seconds of 8 kHz mono float output in which the tone of `frequency` is
// heard (ffmpeg's sine has an amplitude of 1/8) and the other one is not,
// counted in tenths of a second.
double secondsOfTone(const QByteArray &output, double frequency, double other)
{
    constexpr int window = 800;
    const auto *samples = reinterpret_cast<const float *>(output.constData());
    const qsizetype count = output.size() / qsizetype(sizeof(float));
    int heard = 0;
    for (qsizetype start = 0; start + window <= count; start += window) {
        const double level = levelAt(samples + start, window, frequency);
        if (level > 0.03 && level > 10 * levelAt(samples + start, window, other))
            ++heard;
    }
    return heard * double(window) / 8000;
}

std::vector<bool> enabledTracks(const ZMovie &movie)
{
    std::vector<bool> enabled;
    for (const auto &track : movie.audioTracks())
        enabled.push_back(track->isEnabled());
    return enabled;
}

}

TEST_F(ControllerTest, ARecordingOpenedFromItsRowPlaysItsOwnSoundAfterSilence)
{
    const QString folder = soundCard.path();
    ASSERT_FALSE(folder.isEmpty());
    QTemporaryDir dir;
    const QString soundFile = dir.filePath("sound.raw");
    QString played;
    {
        DiskAudio disk(soundFile);
        ASSERT_TRUE(controller->openFiles({folder}));
        ASSERT_TRUE(doubleClickRow(0));
        ASSERT_TRUE(waitForAudioTracks());
        played = openedPath();
        const ZMovie::TrackList &tracks = controller->movie()->audioTracks();
        ASSERT_FALSE(tracks.empty());
        EXPECT_TRUE(tracks.front()->isEnabled());
        ASSERT_TRUE(waitFor([&] { return currentTime() >= 2.5f; }, 45000)) << currentTime();
        controller->closeMovie();
    }
    const QByteArray decoded = ffmpegDecodedSound(played);
    ASSERT_FALSE(decoded.isEmpty());
    QFile file(soundFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray output = file.readAll();
    ASSERT_GT(output.size(), 8000 * qsizetype(sizeof(float))) << "at least a second of output";

    const float expected = peakOf(decoded);
    ASSERT_GT(expected, 0.05f);
    EXPECT_NEAR(peakOf(output), expected, 0.01f) << "the file's own level, at the volume 1.0";
    // The output starts when the movie opens and plays exact silence until
    // the first picture (the recording's 8 kHz tone is loud within a sample).
    const auto *samples = reinterpret_cast<const float *>(output.constData());
    qsizetype onset = 0;
    while (onset < output.size() / qsizetype(sizeof(float)) && samples[onset] == 0.0f)
        ++onset;
    EXPECT_GE(onset, 40) << "at least 5 ms of silence first";
}

// The next recording, opened when one ends, opens its sound device only
// once the ended one has closed its own: SDL's dummy driver has one device
// only, and the disk driver's file holds what the last device opened played.
TEST_F(ControllerTest, TheNextRecordingOfTheListOpensItsSoundOnceTheEndedOneLetItGo)
{
    const QString first = toneRecording("tonefirst", 500, 2);
    const QString second = toneRecording("tonesecond", 1500, 3);
    ASSERT_FALSE(first.isEmpty());
    ASSERT_FALSE(second.isEmpty());
    QStringList refusals;
    setLogSink([&](const QString &line) {
        if (line.contains("no device for"))
            refusals << line;
    });
    const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
    for (const bool disk : {false, true}) {
        SCOPED_TRACE(disk ? "disk" : "dummy");
        QTemporaryDir dir;
        const QString soundFile = dir.filePath("sound.raw");
        {
            qputenv("SDL_AUDIODRIVER", "dummy");
            std::optional<DiskAudio> diskAudio;
            if (disk)
                diskAudio.emplace(soundFile);
            setDisplayPlaylist({first, second});
            ASSERT_TRUE(controller->openCurrentPlaylistItem());
            ASSERT_TRUE(waitFor([&] { return openedPath() == second; }, 45000));
            ASSERT_TRUE(waitFor([&] { return currentTime() >= 2.5f; }, 45000)) << currentTime();
            EXPECT_TRUE(controller->movie()->audioTracks().front()->isEnabled());
            // The end of the program closes the movie and its device, which writes the file out.
            controller->applicationWillTerminate();
        }
        qputenv("SDL_AUDIODRIVER", driver);
        EXPECT_TRUE(refusals.isEmpty()) << refusals.join(" / ").toStdString();
        if (!disk)
            continue;
        QFile file(soundFile);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray output = file.readAll();
        EXPECT_GE(secondsOfTone(output, 1500, 500), 1.5) << output.size() / 4 << " samples";
    }
}

// A sound output that cannot be set up (no sound card) is looked for off
// the window's thread only, once; the pictures play meanwhile and after,
// and the track is left disabled.
TEST_F(ControllerTest, ASoundOutputThatDoesNotSetUpIsNotLookedForOnTheWindowsThread)
{
    const QString path = toneRecording("tonenodevice", 500, 2);
    ASSERT_FALSE(path.isEmpty());
    const LogWatch refusals("SDL audio did not start");
    const QByteArray driver = qgetenv("SDL_AUDIODRIVER");
    qputenv("SDL_AUDIODRIVER", "zelvik-no-such-driver");
    setDisplayPlaylist({path});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    ASSERT_TRUE(waitForAudioTracks());
    EXPECT_TRUE(waitForTime(1.0f)) << currentTime();
    EXPECT_FALSE(controller->movie()->audioTracks().front()->isEnabled());
    controller->closeMovie();
    qputenv("SDL_AUDIODRIVER", driver);
    EXPECT_FALSE(refusals.lines().isEmpty());
    EXPECT_FALSE(refusals.anyOnWindowThread()) << refusals.lines().join(" / ").toStdString();
}

TEST_F(ControllerTest, TheAudioTracksEnabledAtCloseAreEnabledAgainElseTheFirstOnly)
{
    const QString path = twoTrackClip();
    ASSERT_FALSE(path.isEmpty());
    setDisplayPlaylist({path});
    const struct {
        std::set<int> chosen;
        std::vector<bool> reopened;
    } cases[] = {
        {{0}, {true, false}},
        {{1}, {false, true}},
        {{}, {true, false}},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(controller->openCurrentPlaylistItem());
        ASSERT_TRUE(waitForAudioTracks());
        EXPECT_EQ(enabledTracks(*controller->movie()), (std::vector<bool>{true, false})) << "a first open";
        controller->enableAudioTracksInIndexSet(c.chosen);
        controller->closeMovie();
        // The same movie's next open keeps the choice; none chosen gives the first track.
        ASSERT_TRUE(controller->openCurrentPlaylistItem());
        ASSERT_TRUE(waitForAudioTracks());
        EXPECT_EQ(enabledTracks(*controller->movie()), c.reopened);
        controller->enableAudioTracksInIndexSet({0});
        controller->closeMovie();
    }
}
