// A recording opened from its row plays its own sound, and the controller's
// automatic choice of audio tracks.
#include "ControllerTestFixture.h"

#include "support/DiskAudio.h"
#include "support/GeneratedCard.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cmath>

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
        ASSERT_TRUE(waitFor([&] { return controller->movie() != nullptr; }));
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
        EXPECT_EQ(enabledTracks(*controller->movie()), (std::vector<bool>{true, false})) << "a first open";
        controller->enableAudioTracksInIndexSet(c.chosen);
        controller->closeMovie();
        // The same movie's next open keeps the choice; none chosen gives the first track.
        ASSERT_TRUE(controller->openCurrentPlaylistItem());
        EXPECT_EQ(enabledTracks(*controller->movie()), c.reopened);
        controller->enableAudioTracksInIndexSet({0});
        controller->closeMovie();
    }
}
