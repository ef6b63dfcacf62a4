#include "Movie/FFAudioTrack.h"
#include "Movie/ZMovie_FFMPEG.h"
#include "Platform/DisplayLink.h"
#include "Platform/NotificationCenter.h"
#include "support/AudioClips.h"
#include "support/AudioSyncProbe.h"
#include "support/FakeAudioSink.h"
#include "support/ManualClock.h"
#include "support/MovieFixtures.h"

#include <QFile>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <tuple>
#include <cmath>
#include <thread>

namespace {

// Opens a movie on the given clock; the audio track is opened but its
// output has not started.
std::unique_ptr<ZMovie_FFmpeg> openMovie(const QString &path, HostClock &clock, FFmpegEngineOptions options = {})
{
    MovieInfo info;
    ZError error;
    const QUrl url = QUrl::fromLocalFile(path);
    if (!ZMovie::getMovieInfo(info, url, &error))
        return nullptr;
    auto movie = std::make_unique<ZMovie_FFmpeg>(clock, std::move(options));
    if (!movie->initWithURL(url, info, false, &error) || movie->audioTracks().empty())
        return nullptr;
    return movie;
}

FFAudioTrack &audioTrackOf(ZMovie &movie)
{
    return dynamic_cast<FFAudioTrack &>(*movie.audioTracks().front()->impl());
}

// Takes pictures of a playing movie as a display would, moving the clock on
// after each one by `step` (more than a picture's length, so that another is
// due); how many came before `wanted` did or 30 s passed.
int showPictures(ZMovie &movie, TestSupport::ManualClock &clock, int wanted, double step)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    int pictures = 0;
    while (pictures < wanted && std::chrono::steady_clock::now() < deadline) {
        if (movie.nextImage(clock.now())) {
            ++pictures;
            clock.advance(step);
        } else {
            std::this_thread::yield();
        }
    }
    return pictures;
}

// PCM in packets of 60000 stereo frames (Matroska keeps them whole):
// 240000 bytes each once decoded.
const TestSupport::FfmpegFixture bigChunksFile(
    "audio-big-chunks.mkv",
    {"-f", "lavfi", "-i", "color=c=black:s=64x48:r=10:d=4", "-f", "lavfi", "-i",
     "aevalsrc='0.25*sin(2*PI*440*t)|0.25*sin(2*PI*440*t)':s=48000:d=4:n=60000", "-c:v", "mpeg4", "-c:a",
     "pcm_s16le"});

double rms(const float *samples, size_t count)
{
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(count));
}

// Seconds of the output whose 10 ms windows hold the tone (any level above a
// quarter of the clip's).
double toneSeconds(const std::vector<float> &samples, const AudioSink::Format &format)
{
    const size_t window = size_t(format.sampleRate / 100) * size_t(format.channels);
    int windows = 0;
    for (size_t start = 0; start + window <= samples.size(); start += window)
        windows += rms(samples.data() + start, window) > AudioClips::toneAmplitude / 4;
    return windows / 100.0;
}

}

TEST(AudioTrack, OutputFollowsVolumeAndMuteAfterSilenceBeforeTheFirstPicture)
{
    const QString clip = AudioClips::sineClip();
    ASSERT_FALSE(clip.isEmpty());
    AudioSyncProbe probe(clip);
    ASSERT_TRUE(probe.isOpen());
    probe.idle(0.3);  // no picture shown yet
    probe.play(0.8);
    probe.movie().setVolume(0.5);
    probe.run(0.8);
    probe.movie().setMuted(true);
    probe.run(0.6);

    const std::vector<float> &samples = probe.output();
    const size_t frameSamples = size_t(probe.outputFormat().channels);
    const size_t perSecond = size_t(probe.outputFormat().sampleRate) * frameSamples;
    const size_t count = samples.size();
    const size_t window = perSecond / 20;  // 50 ms
    ASSERT_GT(count, 2 * perSecond);

    size_t onset = 0;
    while (onset < count && samples[onset] == 0.0f)
        ++onset;
    EXPECT_GE(onset, perSecond / 5) << "at least 0.2 s of exact silence before the first picture";

    // 50 ms windows from the onset: full level, then half, then exact zeros.
    const double full = AudioClips::toneAmplitude / std::sqrt(2.0);
    int phase = 0, fullWindows = 0, halfWindows = 0, silentWindows = 0;
    for (size_t start = onset + window; start + window <= count; start += window) {
        const double level = rms(samples.data() + start, window);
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

TEST(AudioTrack, VolumeAndMuteChangeWhileTheOutputThreadPlaysToTheEnd)
{
    // SDL's own thread renders (the dummy driver) while the display changes
    // the volume and the mute flag at every picture.
    const QString clip = AudioClips::sineClip();
    ASSERT_FALSE(clip.isEmpty());
    auto movie = openMovie(clip, HostClock::system());
    ASSERT_TRUE(movie);
    movie->audioTracks().front()->setEnabled(true);
    ASSERT_TRUE(audioTrackOf(*movie).isRunning());
    std::atomic<int> ends{0};
    NotificationCenter &center = NotificationCenter::defaultCenter();
    ObserverRegistration observer(center, center.addObserver(ZMovieEndNotification, movie.get(),
                                                             [&](const Notification &) { ++ends; }));
    DisplayLink display;
    int pictures = 0;
    QObject::connect(&display, &DisplayLink::refresh, [&](uint64_t hostTime) {
        if (!movie->nextImage(hostTime))
            return;
        ++pictures;
        movie->setMuted(pictures % 2 == 0);
        movie->setVolume(pictures % 3 == 0 ? 0.5f : 1.0f);
    });
    movie->setRate(1);
    display.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ends > 0; }, 30000));
    display.stop();
    EXPECT_GT(pictures, 0);
    EXPECT_TRUE(audioTrackOf(*movie).isRunning());
    movie->cleanup();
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

    // 7 s of play from 13.5 s reach the flash at 17 s, with room for the
    // seek to land, and stop before the one at 22 s.
    probe.seekAndPlay(13.5, 7);
    times.clear();
    const std::vector<double> all = probe.offsets(&times);
    ASSERT_EQ(all.size(), 7u);
    EXPECT_NEAR(times.back(), 17.0, 0.05);
    EXPECT_LE(std::fabs(all.back()), 0.04) << "after the seek";
}

TEST(AudioTrack, StaysInStepAtEveryRateAndBufferThroughAPauseARateChangeAndASeek)
{
    // The picture is shown at the refresh nearest its time: half a refresh
    // either way, and the sound to the sample.
    const double bound = AudioSyncProbe::refreshInterval / 2 + 0.0005;
    for (const int rate : AudioClips::flashToneSampleRates) {
        const QString clip = AudioClips::shortFlashToneClip(rate);
        ASSERT_FALSE(clip.isEmpty()) << rate;
        for (const int frames : {256, 1024, 4096}) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, buffers of " << frames << " frames");
            AudioSyncProbe probe(clip, frames);
            ASSERT_TRUE(probe.isOpen());
            probe.playThroughAPauseARateChangeAndASeek();
            std::vector<double> times;
            const std::vector<double> offsets = probe.offsets(&times);
            ASSERT_EQ(offsets.size(), 3u);
            for (size_t i = 0; i < offsets.size(); ++i) {
                EXPECT_NEAR(times[i], 2.0 + 5.0 * double(i), 0.05);
                EXPECT_LE(std::fabs(offsets[i]), bound) << "flash at " << times[i] << " s";
            }
        }
    }
}

namespace {

// The loud stretches of the output: [first, last] sample of each, from the
// first channel, after a tenth of a second without a loud sample.
std::vector<std::pair<size_t, size_t>> loudStretches(const std::vector<float> &samples, int channels, int sampleRate)
{
    std::vector<std::pair<size_t, size_t>> stretches;
    const size_t gap = size_t(sampleRate / 10);
    for (size_t frame = 0; frame * size_t(channels) < samples.size(); ++frame) {
        if (std::fabs(samples[frame * size_t(channels)]) <= 0.1f)
            continue;
        if (stretches.empty() || frame - stretches.back().second > gap)
            stretches.push_back({frame, frame});
        stretches.back().second = frame;
    }
    return stretches;
}

// The tone's frequency within a stretch, from its rising zero crossings.
double toneFrequency(const std::vector<float> &samples, int channels, int sampleRate, std::pair<size_t, size_t> stretch)
{
    int rises = 0;
    size_t first = 0, last = 0;
    for (size_t frame = stretch.first + 1; frame <= stretch.second; ++frame)
        if (samples[(frame - 1) * size_t(channels)] < 0 && samples[frame * size_t(channels)] >= 0) {
            if (rises++ == 0)
                first = frame;
            last = frame;
        }
    return rises < 2 ? 0 : (rises - 1) * double(sampleRate) / double(last - first);
}

}

// At rates 0.5 and 2 the pictures come on a clock that runs that much slower
// or faster, and the sound is stretched to it at the same pitch: the 5 s
// from one flash and its tone to the next take 10 s and 2.5 s (within 2 %),
// the tone stays at 1 kHz (within 2 %) and starts with the flash. The
// stretch blurs where a sound starts and ends within its window
// (libavfilter's atempo, about 42 ms of the movie): a tone may start up to
// that much of the movie earlier; it is never heard late.
TEST(AudioTrack, AtRatesHalfAndTwoThePicturesAndTheStretchedSoundKeepTheirPlaces)
{
    constexpr double stretchWindow = 1.0 / 24;
    const double bound = AudioSyncProbe::refreshInterval / 2 + 0.0005;
    const QString clip = AudioClips::shortFlashToneClip(48000);
    ASSERT_FALSE(clip.isEmpty());
    for (const double rate : {0.5, 2.0}) {
        SCOPED_TRACE(testing::Message() << "rate " << rate);
        AudioSyncProbe probe(clip, 1024);
        ASSERT_TRUE(probe.isOpen());
        probe.playAt(rate, 7.6 / rate);
        std::vector<double> times;
        const std::vector<double> offsets = probe.offsets(&times);
        ASSERT_EQ(offsets.size(), 2u);
        ASSERT_EQ(probe.flashes().size(), 2u);
        EXPECT_NEAR(probe.flashes()[1] - probe.flashes()[0], 5 / rate, AudioSyncProbe::refreshInterval);
        ASSERT_EQ(probe.toneStarts().size(), 2u);
        EXPECT_NEAR(probe.toneStarts()[1] - probe.toneStarts()[0], 5 / rate, 0.02 * 5 / rate);
        for (size_t i = 0; i < offsets.size(); ++i) {
            EXPECT_NEAR(times[i], 2.0 + 5.0 * double(i), 0.05);
            EXPECT_LE(offsets[i], bound) << "flash at " << times[i] << " s";
            EXPECT_GE(offsets[i], -stretchWindow / rate - bound) << "flash at " << times[i] << " s";
        }
        const AudioSink::Format format = probe.outputFormat();
        const auto stretches = loudStretches(probe.output(), format.channels, format.sampleRate);
        ASSERT_EQ(stretches.size(), 2u);
        for (const auto &stretch : stretches)
            EXPECT_NEAR(toneFrequency(probe.output(), format.channels, format.sampleRate, stretch), 1000, 20);
    }
}

// A pause, during which the view asks for no picture, and the play after it:
// the sound heard is the time played, none of it taken for late at the resume.
TEST(AudioTrack, TheSoundHeardThroughAPauseIsTheTimePlayed)
{
    const QString clip = AudioClips::steadyToneClip();
    ASSERT_FALSE(clip.isEmpty());
    for (const double pause : {0.5, 2.0, 5.0}) {
        SCOPED_TRACE(testing::Message() << "a pause of " << pause << " s");
        AudioSyncProbe probe(clip, 256);
        ASSERT_TRUE(probe.isOpen());
        probe.play(3.6);
        probe.pause(pause);
        probe.play(3.5);
        EXPECT_NEAR(toneSeconds(probe.output(), probe.outputFormat()), 7.1, 0.3);
    }
}

// The sound muted from a movie time is silent from that sample on, also the
// part the output was given ahead of it: the last 0.3 s of a 12 s tone are
// silent, and what comes before them is heard.
TEST(AudioTrack, TheSoundMutedFromAMovieTimeIsSilentFromThatSample)
{
    const QString clip = AudioClips::steadyToneClip();
    ASSERT_FALSE(clip.isEmpty());
    for (const int frames : {256, 4096}) {
        SCOPED_TRACE(testing::Message() << "buffers of " << frames << " frames");
        AudioSyncProbe probe(clip, frames);
        ASSERT_TRUE(probe.isOpen());
        probe.movie().muteSoundFrom(12 - 0.3f);
        probe.play(13);
        EXPECT_NEAR(toneSeconds(probe.output(), probe.outputFormat()), 11.7, 0.02);
        const AudioSink::Format format = probe.outputFormat();
        const auto stretches = loudStretches(probe.output(), format.channels, format.sampleRate);
        ASSERT_EQ(stretches.size(), 1u);
        EXPECT_NEAR(double(stretches[0].second - stretches[0].first) / format.sampleRate, 11.7, 0.002);
    }
}

// After an open and after a seek the sound starts with the first picture on
// the screen, however late a busy display or a window laid out anew (a
// return from the full-screen navigation) draws it; a display that does not
// show the picture (a hidden view, one without OpenGL) does not hold the
// sound back, and one that never tells holds it back a few seconds at most.
TEST(AudioTrack, TheSoundStartsWhenTheFirstPictureIsShownAfterAnOpenAndASeek)
{
    constexpr double never = std::numeric_limits<double>::infinity();
    // Before the play, each display may take no picture for a while after
    // the open, as a window that comes up slowly, or ask for one while the
    // movie is paused, which holds the clock at the picture shown.
    const struct {
        const char *name;
        AudioSyncProbe::Display display;
        double idle, askedWhilePaused;
    } displays[] = {
        // Later than the half second the sound once waited at most.
        {"a view that shows the picture late", {.shows = true, .firstShownAfter = 1.2}, 0, 0},
        {"a view that takes the picture long after the open", {.shows = true, .firstShownAfter = 0.5}, 3.5, 0},
        {"a hidden view", {.shows = false}, 0, 0},
        {"a hidden view asked while paused", {.shows = false}, 0, 0.5},
        {"a view that finds it cannot draw", {.shows = true, .firstShownAfter = never, .givesUpAfter = 0.3}, 0, 0},
    };
    for (const auto &[rate, channels, frames] : {std::tuple{8000, 1, 256}, {48000, 2, 1024}}) {
        const QString clip = AudioClips::soundStartClip(rate, channels);
        ASSERT_FALSE(clip.isEmpty());
        const double pullInterval = double(frames) / rate;
        for (const auto &[name, display, idle, askedWhilePaused] : displays) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, " << name);
            AudioSyncProbe probe(clip, frames);
            ASSERT_TRUE(probe.isOpen());
            probe.setDisplay(display);
            probe.idle(idle);
            probe.run(askedWhilePaused);
            probe.play(3);
            probe.seekAndPlay(4.5, 2);
            std::vector<double> times;
            const std::vector<double> offsets = probe.offsets(&times);
            ASSERT_EQ(offsets.size(), 2u) << "the first picture, and the first after the seek";
            EXPECT_NEAR(times[1], 4.5, 0.05);
            for (size_t i = 0; i < offsets.size(); ++i) {
                // Heard at the first callback after the picture is shown, or
                // after the display has let it go.
                EXPECT_GE(offsets[i], AudioSyncProbe::outputLatency - 0.001) << "picture at " << times[i] << " s";
                EXPECT_LE(offsets[i], AudioSyncProbe::outputLatency + pullInterval + 0.001)
                    << "picture at " << times[i] << " s";
            }
        }

        SCOPED_TRACE(testing::Message() << rate << " Hz, a view that never tells");
        AudioSyncProbe probe(clip, frames);
        ASSERT_TRUE(probe.isOpen());
        probe.setDisplay({.shows = true, .firstShownAfter = never});
        probe.play(1);
        // From within the tone at 0 to 2 s to within the one at 4 to 6 s,
        // 3 s after the next refresh took the seek's picture.
        const double seekAt = probe.now();
        probe.seekAndPlay(1.5, 4);
        const std::vector<double> &tones = probe.toneStarts();
        ASSERT_FALSE(tones.empty()) << "a picture never told shown does not silence the movie";
        EXPECT_GE(tones.front(), seekAt + 3 + AudioSyncProbe::outputLatency - 0.001);
        EXPECT_LE(tones.front(), seekAt + AudioSyncProbe::refreshInterval + 3 + AudioSyncProbe::outputLatency +
                                     pullInterval + 0.001);
    }
}

TEST(AudioTrack, AFailedOutputDisablesTheTrackAndTheMoviePlaysOn)
{
    const QString clip = AudioClips::sineClip();
    ASSERT_FALSE(clip.isEmpty());
    TestSupport::ManualClock clock;
    FFmpegEngineOptions options;
    options.audioSinkFactory = [&clock] {
        auto sink = std::make_unique<FakeAudioSink>(clock, 0);
        sink->setRefusesToOpen(true);
        return sink;
    };
    auto movie = openMovie(clip, clock, std::move(options));
    ASSERT_TRUE(movie);
    movie->audioTracks().front()->setEnabled(true);
    EXPECT_FALSE(movie->audioTracks().front()->isEnabled());
    EXPECT_FALSE(audioTrackOf(*movie).isRunning());
    movie->setRate(1);
    EXPECT_EQ(showPictures(*movie, clock, 3, 1.5 / 30), 3);
    movie->cleanup();
}

// An output set up ahead waits for its device (for the movies closed before
// to let go of it) only when the device plays alone, and sets up nothing when
// its movie is closed meanwhile.
TEST(AudioTrack, APreparedOutputWaitsForItsDeviceOnlyWhenItPlaysAlone)
{
    const QString clip = AudioClips::sineClip();
    ASSERT_FALSE(clip.isEmpty());
    const struct {
        const char *name;
        bool alone, closedMeanwhile;
    } cases[] = {{"beside others", false, false}, {"alone", true, false}, {"alone, closed meanwhile", true, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::ManualClock clock;
        FakeAudioSink *sink = nullptr;
        FFmpegEngineOptions options;
        options.audioSinkFactory = [&] {
            auto made = std::make_unique<FakeAudioSink>(clock, 0);
            if (c.alone)
                made->setOpensAlone();
            sink = made.get();
            return made;
        };
        auto movie = openMovie(clip, clock, std::move(options));
        ASSERT_TRUE(movie);
        bool waited = false;
        movie->prepareAudioOutput([&] {
            waited = true;
            EXPECT_FALSE(sink->isOpen()) << "the wait comes before the open";
            return !c.closedMeanwhile;
        });
        EXPECT_EQ(waited, c.alone);
        EXPECT_EQ(movie->isAudioOutputPrepared(), !c.closedMeanwhile);
        if (!c.closedMeanwhile) {
            ASSERT_TRUE(sink);
            EXPECT_TRUE(sink->isOpen());
        }
        movie->cleanup();
    }
}

TEST(AudioTrack, PacketsBeforeTheOutputStartsAreQueuedAndLargeOnesSplit)
{
    const QString clip = bigChunksFile.path();
    ASSERT_FALSE(clip.isEmpty());
    auto movie = openMovie(clip, HostClock::system());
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
