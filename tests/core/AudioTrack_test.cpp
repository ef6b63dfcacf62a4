#include "Movie/FFAudioTrack.h"
#include "Movie/ZMovie_FFMPEG.h"
#include "Platform/FakeAudioSink.h"
#include "support/AudioClips.h"
#include "support/AudioSyncProbe.h"
#include "support/DiskAudio.h"
#include "support/MovieFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

// Opens a movie on the system clock; the audio track is opened but its
// output has not started.
std::unique_ptr<ZMovie_FFmpeg> openMovie(const QString &path)
{
    MovieInfo info;
    ZError error;
    const QUrl url = QUrl::fromLocalFile(path);
    if (!ZMovie::getMovieInfo(info, url, &error))
        return nullptr;
    auto movie = std::make_unique<ZMovie_FFmpeg>();
    if (!movie->initWithURL(url, info, false, &error) || movie->audioTracks().empty())
        return nullptr;
    return movie;
}

FFAudioTrack &audioTrackOf(ZMovie &movie)
{
    return dynamic_cast<FFAudioTrack &>(*movie.audioTracks().front()->impl());
}

// Shows pictures on the system clock, as a display would, for `seconds`.
void displayFor(ZMovie &movie, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        movie.nextImage(hostTimeNow());
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

double rms(const float *samples, size_t count)
{
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(count));
}

}

TEST(AudioTrack, DiskOutputFollowsVolumeAndMuteAfterSilenceBeforeTheFirstPicture)
{
    const QString clip = AudioClips::sineClip();
    ASSERT_FALSE(clip.isEmpty());
    QTemporaryDir dir;
    const QString output = dir.filePath("sound.raw");
    {
        DiskAudio disk(output);
        auto movie = openMovie(clip);
        ASSERT_TRUE(movie);
        movie->audioTracks().front()->setEnabled(true);
        ASSERT_TRUE(audioTrackOf(*movie).isRunning());
        std::this_thread::sleep_for(std::chrono::milliseconds(300)); // no picture shown yet
        movie->setRate(1);
        displayFor(*movie, 0.8);
        movie->setVolume(0.5);
        displayFor(*movie, 0.8);
        movie->setMuted(true);
        displayFor(*movie, 0.6);
        movie->cleanup();
    }
    QFile file(output);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    const auto *samples = reinterpret_cast<const float *>(bytes.constData());
    const size_t count = size_t(bytes.size()) / sizeof(float);
    const size_t window = 2 * 2205; // 50 ms of stereo at 44.1 kHz
    ASSERT_GT(count, 2 * 44100u * 2);

    size_t onset = 0;
    while (onset < count && samples[onset] == 0.0f)
        ++onset;
    EXPECT_GE(onset, 2 * 44100u / 5) << "at least 0.2 s of exact silence before the first picture";

    // 50 ms windows from the onset: full level, then half, then exact zeros.
    const double full = AudioClips::toneAmplitude / std::sqrt(2.0);
    int phase = 0, fullWindows = 0, halfWindows = 0, silentWindows = 0;
    for (size_t start = onset + window; start + window <= count; start += window) {
        const double level = rms(samples + start, window);
        if (phase == 0 && std::fabs(level - full) < 0.05 * full)
            ++fullWindows;
        else if (phase <= 1 && std::fabs(level - full / 2) < 0.05 * full / 2)
            phase = 1, ++halfWindows;
        else if (phase >= 1 && level == 0.0)
            phase = 2, ++silentWindows;
    }
    EXPECT_GE(fullWindows, 8);
    EXPECT_GE(halfWindows, 8);
    EXPECT_GE(silentWindows, 6) << "muted output is exactly zero";
}

TEST(AudioTrack, StaysInStepWithThePictureOverAPlayAndAfterASeek)
{
    const QString clip = AudioClips::flashToneClip();
    ASSERT_FALSE(clip.isEmpty());
    AudioSyncProbe probe(clip);
    ASSERT_TRUE(probe.isOpen());
    probe.play(30);
    std::vector<double> times;
    const std::vector<double> played = probe.offsets(&times);
    ASSERT_EQ(played.size(), 6u) << "a flash at 2, 7, 12, 17, 22 and 27 s";
    for (size_t i = 0; i < played.size(); ++i)
        EXPECT_LE(std::fabs(played[i]), 0.04) << "flash at " << times[i] << " s";
    EXPECT_NEAR(audioTrackOf(probe.movie()).nextDecodedTime(), probe.movie().currentTime(), 0.1)
        << "the output's front follows the picture";

    probe.seekAndPlay(13.5, 5);
    times.clear();
    const std::vector<double> all = probe.offsets(&times);
    ASSERT_EQ(all.size(), 7u);
    EXPECT_NEAR(times.back(), 17.0, 0.05);
    EXPECT_LE(std::fabs(all.back()), 0.04) << "after the seek";
}

TEST(AudioTrack, AFailedOutputDisablesTheTrackAndTheMoviePlaysOn)
{
    const QString clip = AudioClips::sineClip();
    ASSERT_FALSE(clip.isEmpty());
    setAudioSinkFactory([] {
        auto sink = std::make_unique<FakeAudioSink>(HostClock::system(), 0);
        sink->setRefusesToOpen(true);
        return sink;
    });
    auto movie = openMovie(clip);
    ASSERT_TRUE(movie);
    movie->audioTracks().front()->setEnabled(true);
    setAudioSinkFactory(nullptr);
    EXPECT_FALSE(movie->audioTracks().front()->isEnabled());
    EXPECT_FALSE(audioTrackOf(*movie).isRunning());
    movie->setRate(1);
    int pictures = 0;
    for (int i = 0; i < 100 && pictures < 3; ++i) {
        pictures += bool(movie->nextImage(hostTimeNow()));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_GE(pictures, 3);
    movie->cleanup();
}

TEST(AudioTrack, PacketsBeforeTheOutputStartsAreQueuedAndLargeOnesSplit)
{
    // PCM in packets of 60000 stereo frames (Matroska keeps them whole):
    // 240000 bytes each once decoded.
    const QString clip = TestSupport::ffmpegFixture(
        "audio-big-chunks.mkv",
        {"-f", "lavfi", "-i", "color=c=black:s=64x48:r=10:d=4", "-f", "lavfi", "-i",
         "aevalsrc='0.25*sin(2*PI*440*t)|0.25*sin(2*PI*440*t)':s=48000:d=4:n=60000", "-c:v", "mpeg4", "-c:a",
         "pcm_s16le"});
    ASSERT_FALSE(clip.isEmpty());
    auto movie = openMovie(clip);
    ASSERT_TRUE(movie);
    FFAudioTrack &track = audioTrackOf(*movie);
    ASSERT_TRUE(track.isEnabled()) << "the main audio track is enabled when the movie opens";
    ASSERT_FALSE(track.isRunning());

    AVFormatContext *format = nullptr;
    ASSERT_EQ(avformat_open_input(&format, clip.toLocal8Bit().constData(), nullptr, nullptr), 0);
    AVPacket *packet = av_packet_alloc();
    int packets = 0;
    while (packets < 2 && av_read_frame(format, packet) >= 0) {
        if (packet->stream_index != track.streamIndex()) {
            av_packet_unref(packet);
            continue;
        }
        EXPECT_EQ(packet->size, 240000);
        track.putPacket(packet);
        ++packets;
    }
    av_packet_free(&packet);
    avformat_close_input(&format);
    EXPECT_EQ(packets, 2);
    EXPECT_EQ(track.queuedBytes(), 480000u) << "every sample is kept, in pieces";
    movie->cleanup();
}
