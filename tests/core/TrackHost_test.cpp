/*
 * Runs a real audio track against a hand-driven host, to show that the track depends on the
 * FFTrackHost interface alone and not on a whole movie. The test feeds it packets from a generated
 * clip, then sets the host's play state and clock and pulls samples from the fake sink as a sound
 * device would. Sound may come out, and queued bytes be used up, only when the host both plays and
 * has a running clock.
 */
#include "Movie/FFAudioTrack.h"
#include "Movie/FFTrackHost.h"
#include "Movie/ZMovie.h"
#include "support/AudioClips.h"
#include "support/FakeAudioSink.h"
#include "support/FakeDigitalAudioSink.h"
#include "support/ManualClock.h"

#include <QUrl>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// A movie of the test's own: its transport state is set by hand, its sound
// goes into a FakeAudioSink on a manual clock, and no thread runs.
class FakeTrackHost : public FFTrackHost {
public:
    int command() const override { return playing ? playCommand : pauseCommand; }
    int reservedCommand() const override { return noCommand; }
    const std::atomic<bool> &quitFlag() const override { return quit; }
    bool isPlayLocked() const override { return false; }
    bool muted() const override { return false; }
    MovieClock movieClock() const override { return clock; }
    bool canDecodeVideo() const override { return false; }
    void waitUntilVideoMayDecode() override {}
    WakeSignal &commandSignal() override { return signal; }
    void videoTrackDecodedTime(FFVideoTrack &, double) override {}
    void audioTrackHeard(FFAudioTrack &, double, double) override {}
    void postNotification(const QString &) override {}
    std::unique_ptr<AudioSink> makeAudioSink() override
    {
        auto made = std::make_unique<FakeAudioSink>(hostClock, 0);
        // The caller owns the sink; this plain pointer lets the test pull from it and is valid
        // only as long as the track keeps the sink.
        sink = made.get();
        return made;
    }
    std::unique_ptr<DigitalAudioSink> makeDigitalAudioSink() override
    {
        return std::make_unique<FakeDigitalAudioSink>(hostClock, 0);
    }

    TestSupport::ManualClock hostClock;
    MovieClock clock;
    bool playing = false;
    std::atomic<bool> quit{false};
    WakeSignal signal;
    FakeAudioSink *sink = nullptr;
};

float peak(const std::vector<float> &samples)
{
    float loudest = 0;
    for (float sample : samples)
        loudest = std::max(loudest, std::fabs(sample));
    return loudest;
}

}

TEST(TrackHost, AnAudioTrackPlaysForAHostOfItsOwnOnlyWhileItPlaysAndItsClockRuns)
{
    const QString clip = AudioClips::sineClip();
    ASSERT_FALSE(clip.isEmpty());
    MovieInfo info;
    ZError error;
    ASSERT_TRUE(ZMovie::getMovieInfo(info, QUrl::fromLocalFile(clip), &error)) << qPrintable(error.description);
    ASSERT_FALSE(info.audioTracks.empty());
    auto &track = dynamic_cast<FFAudioTrack &>(*info.audioTracks.front()->impl());
    FakeTrackHost host;
    // The track calls back into the host, and `host` is destroyed before `info`, which holds the
    // track. The track is therefore quit and cleaned up at the end of the test.
    track.setHost(&host);
    int code = 0;
    ASSERT_TRUE(track.initTrack(&code, false)) << code;
    track.setEnabled(true);
    track.startAudio();
    ASSERT_TRUE(host.sink && host.sink->isRunning());

    // A second of packets, handed over as the movie's reading thread does.
    const uint32_t aSecond = uint32_t(track.outputSampleRate() * track.outputChannels() * 2);
    PacketPtr packet(av_packet_alloc());
    while (track.queuedBytes() < aSecond && av_read_frame(info.formatContext.get(), packet.get()) >= 0) {
        if (packet->stream_index == track.streamIndex())
            track.putPacket(packet.get());
        else
            av_packet_unref(packet.get());
    }
    const uint32_t queued = track.queuedBytes();
    ASSERT_GE(queued, aSecond);

    // A hundredth of a second, far less than what is queued, so the case that is heard cannot run
    // dry.
    const int frames = track.outputSampleRate() / 100;
    struct Case {
        bool playing;
        bool clockRuns;
        bool heard;
    };
    // The silent cases come first: they must leave the queue at `queued`, and the last case takes
    // from it.
    for (const Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        host.playing = c.playing;
        host.clock = MovieClock{};
        if (c.clockRuns)
            host.clock.holdAt(host.hostClock.nowSeconds(), 0);
        const float loudest = peak(host.sink->pull(frames));
        if (c.heard) {
            EXPECT_GT(loudest, 0.3f);
            EXPECT_LT(track.queuedBytes(), queued) << "the samples played are taken";
        } else {
            EXPECT_EQ(loudest, 0.0f) << c.playing;
            EXPECT_EQ(track.queuedBytes(), queued) << "nothing is taken while silent";
        }
    }

    // The host's flag is raised before the track is told to quit, so the track already sees it
    // set.
    host.quit = true;
    track.quit();
    EXPECT_FALSE(track.isRunning());
    track.cleanupTrack();
}
