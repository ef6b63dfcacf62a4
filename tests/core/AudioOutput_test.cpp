/*
 * Tests the way of sound from queued 16-bit samples to an audio device. The queue tests fix how
 * bytes and times are counted; the render tests feed such a queue to renderAnalogAudio at chosen
 * clock times and look at the floats, the time correction and what is left queued. The converter
 * test checks the 16-bit form made from decoded frames. The sink tests cover the callback's time
 * stamps, its buffer lengths and, through a file, the exact samples delivered.
 */
#include "Movie/AnalogAudioRender.h"
#include "Movie/AudioDataQueue.h"
#include "Movie/AudioSampleConverter.h"
#include "Platform/HostClock.h"
#include "Platform/SdlAudioSink.h"
#include "support/DiskAudio.h"
#include "support/FakeAudioSink.h"
#include "support/ManualClock.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
}

namespace {

constexpr int stereoRate = 48000;
// In bytes per second, as the queue counts it: two channels of two bytes make 192000.
constexpr int stereoBitRate = stereoRate * 4;

// A queue of stereo samples where frame i holds the value i + 1 in both
// channels, starting at `time`.
void fillQueue(AudioDataQueue &queue, int frames, double time)
{
    std::vector<int16_t> samples(size_t(frames) * 2);
    // The values identify frames in the output. They pass the 16-bit range after frame 32766, so
    // tests that queue a whole second compare earlier frames.
    for (int i = 0; i < frames; ++i)
        samples[2 * i] = samples[2 * i + 1] = int16_t(i + 1);
    ASSERT_TRUE(queue.putData(reinterpret_cast<const uint8_t *>(samples.data()), uint32_t(samples.size() * 2),
                              time));
}

}

TEST(AudioDataQueue, KeepsBytesAndTimesAcrossTheWrap)
{
    AudioDataQueue queue(16);
    queue.setBitRate(4);
    const uint8_t first[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(queue.putData(first, 10, 100.0));
    // Ten bytes at 4 bytes a second last 2.5 s.
    EXPECT_DOUBLE_EQ(queue.lastTime(), 102.5);
    uint8_t out[12] = {};
    double time = 0;
    ASSERT_TRUE(queue.getData(out, 8, &time));
    // The time given back is that of the first byte still queued: 100 + 8 / 4.
    EXPECT_DOUBLE_EQ(time, 102.0);
    EXPECT_EQ(out[7], 8);

    const uint8_t second[12] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22};
    // Two old bytes and twelve new ones make 14. The write starts at offset 10 and so runs past
    // the end of the 16-byte buffer.
    ASSERT_TRUE(queue.putData(second, 12, 102.5));
    EXPECT_TRUE(queue.isFull() == false);
    EXPECT_EQ(queue.dataSize(), 14u);
    EXPECT_EQ(queue.freeSize(), 1u);
    EXPECT_FALSE(queue.putData(first, 2, 0)) << "holds at most capacity - 1 bytes";
    // The first time follows from the last: 105.5 - 3.5 = 102.0, where the earlier read stopped.
    EXPECT_DOUBLE_EQ(queue.firstTime(), 105.5 - 14 / 4.0);

    // Bytes 9 and 10 of the first block come out before 11 to 20 of the second, leaving 21 and 22.
    ASSERT_TRUE(queue.getData(out, 12, &time));
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[2], 11);
    EXPECT_EQ(out[11], 20);
    EXPECT_FALSE(queue.getData(out, 3, &time)) << "only two bytes are left";
    queue.clear();
    EXPECT_TRUE(queue.isEmpty());
}

TEST(AudioDataQueue, DropsWholeFramesOnly)
{
    AudioDataQueue queue(1000);
    queue.setBitRate(40);
    const std::vector<uint8_t> bytes(400, 7);
    ASSERT_TRUE(queue.putData(bytes.data(), 400, 0.0));
    double time = 0;
    queue.removeDataDuring(0.33, 2, &time); // 13.2 bytes: 12, three stereo frames
    EXPECT_EQ(queue.dataSize(), 388u);
    // The time moves by the bytes really removed, 12 / 40 s, and not by the 0.33 s asked for.
    EXPECT_NEAR(time, 0.3, 1e-9);
    // 60 s would be 2400 bytes, more than the 388 left: the queue empties and the time stops at
    // its end, 400 / 40 s.
    queue.removeDataDuring(60, 2, &time);
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_DOUBLE_EQ(time, 10.0);
}

TEST(AnalogAudioRender, SyncDecisions)
{
    using Action = AudioSyncDecision::Action;
    // The difference is the audio's time less the clock's, so a negative one is late. Differences
    // smaller than 0.01 s play without a correction, while 0.01 itself is corrected in full; 0.3 s
    // either way is too far off to play as it is.
    const struct {
        double diff;
        Action action;
        double correction;
    } cases[] = {
        {-0.3, Action::DropLate, 0}, {0.3, Action::Silence, 0},   {0.05, Action::Play, 0.05},
        {-0.05, Action::Play, -0.05}, {0.0005, Action::Play, 0},  {-0.0009, Action::Play, 0},
        {0.005, Action::Play, 0},     {-0.0099, Action::Play, 0},
        {0.2, Action::Play, 0.2},     {0.01, Action::Play, 0.01},
    };
    for (const auto &c : cases) {
        const AudioSyncDecision decision = audioSyncDecision(c.diff);
        EXPECT_EQ(decision.action, c.action) << c.diff;
        EXPECT_DOUBLE_EQ(decision.correction, c.correction) << c.diff;
    }
}

TEST(AnalogAudioRender, LateAudioIsDroppedAndTheRestPlaysAtOnce)
{
    AudioDataQueue queue(1 << 20);
    queue.setBitRate(stereoBitRate);
    fillQueue(queue, stereoRate, 10.0); // one second from 10 s
    std::vector<float> out(512 * 2);
    // The clock is 0.3 s past the first queued frame, so 14400 frames are dropped within this one
    // call and the buffer is still filled.
    const AnalogRenderResult result = renderAnalogAudio(queue, true, 10.3, 1.0f, out.data(), 512, 2);
    EXPECT_DOUBLE_EQ(result.correction, 0);
    const int dropped = int(0.3 * stereoRate);
    // Frame 14400 holds 14401, and a 16-bit value is scaled by 1 / 32767.
    EXPECT_FLOAT_EQ(out[0], float((dropped + 1) / 32767.0)) << "playing resumes with the first frame on time";
    EXPECT_FLOAT_EQ(out[1], out[0]);
    EXPECT_NEAR(result.nextDecodedTime, 10.3 + 512.0 / stereoRate, 1e-9);
}

TEST(AnalogAudioRender, EarlyOrUnclockedAudioWaitsInSilence)
{
    AudioDataQueue queue(1 << 20);
    queue.setBitRate(stereoBitRate);
    fillQueue(queue, 4800, 10.0);
    std::vector<float> out(256 * 2, 1.0f);
    // The first case is 0.3 s early; the second is exactly on time but may not play.
    const struct {
        bool mayPlay;
        double clock;
    } cases[] = {{true, 9.7}, {false, 10.0}};
    for (const auto &c : cases) {
        // Filled with ones again, so that zeros afterwards can only have been written by the
        // render.
        std::fill(out.begin(), out.end(), 1.0f);
        const AnalogRenderResult result = renderAnalogAudio(queue, c.mayPlay, c.clock, 1.0f, out.data(), 256, 2);
        EXPECT_EQ(std::count(out.begin(), out.end(), 0.0f), long(out.size()));
        EXPECT_EQ(queue.dataSize(), 4800u * 4) << "nothing is taken";
        EXPECT_DOUBLE_EQ(result.nextDecodedTime, 10.0);
        EXPECT_DOUBLE_EQ(result.correction, 0);
    }
}

TEST(AnalogAudioRender, SlightlyEarlyAudioPlaysAndCorrectsTheClock)
{
    AudioDataQueue queue(1 << 20);
    queue.setBitRate(stereoBitRate);
    fillQueue(queue, 4800, 10.0);
    std::vector<float> out(256 * 2);
    // The first frame is due at 10.0, 0.05 s after the clock. It plays at once and the difference
    // is returned as the correction.
    EXPECT_NEAR(renderAnalogAudio(queue, true, 9.95, 1.0f, out.data(), 256, 2).correction, 0.05, 1e-9);
    EXPECT_FLOAT_EQ(out[0], float(1 / 32767.0));
    // The first call took 256 frames, so the next is due at 10.00533 against a clock of 10.0.
    EXPECT_DOUBLE_EQ(renderAnalogAudio(queue, true, 10.0, 0.5f, out.data(), 256, 2).correction, 0)
        << "5.3 ms early is below a hundredth of a second: the clock stays";
    // Frame 256 holds 257, here halved by the volume.
    EXPECT_FLOAT_EQ(out[0], float(257 * 0.5 / 32767.0));
    // Two calls have taken 512 frames, so the queue's first time equals this clock.
    EXPECT_DOUBLE_EQ(renderAnalogAudio(queue, true, 10.0 + 512.0 / stereoRate, 0.5f, out.data(), 256, 2).correction,
                     0)
        << "on time";
}

TEST(AnalogAudioRender, MutedAudioIsConsumedAsExactSilence)
{
    AudioDataQueue queue(1 << 20);
    queue.setBitRate(stereoBitRate);
    fillQueue(queue, 4800, 0.0);
    std::vector<float> out(256 * 2, 1.0f);
    // A volume of zero still takes its 256 frames, so the queue keeps pace with the clock while
    // muted.
    renderAnalogAudio(queue, true, 0.0, 0.0f, out.data(), 256, 2);
    EXPECT_EQ(std::count(out.begin(), out.end(), 0.0f), long(out.size()));
    EXPECT_EQ(queue.dataSize(), (4800u - 256) * 4);
}

TEST(AnalogAudioRender, AnOversizedRequestEndsInSilence)
{
    AudioDataQueue queue(1 << 20);
    queue.setBitRate(stereoBitRate);
    fillQueue(queue, 48000, 0.0);
    const int frames = 4096; // 16384 bytes of 16-bit stereo samples
    std::vector<float> out(size_t(frames) * 2, 1.0f);
    renderAnalogAudio(queue, true, 0.0, 1.0f, out.data(), frames, 2);
    // One call plays at most maxRenderBytes, at four bytes a stereo frame; the test needs this to
    // be less than the 4096 frames asked for.
    const int playable = int(maxRenderBytes / 4);
    // The last frame played, at index playable - 1, holds the value playable.
    EXPECT_FLOAT_EQ(out[2 * (playable - 1)], float(playable / 32767.0));
    EXPECT_EQ(std::count(out.begin() + 2 * playable, out.end(), 0.0f), long(out.size()) - 2 * playable);
    // Only the frames that were played leave the queue; those cut off by the limit remain for the
    // next call.
    EXPECT_EQ(queue.dataSize(), uint32_t(48000 - playable) * 4);
}

TEST(AudioSampleConverter, GivesSixteenBitInterleavedAtMostStereo)
{
    // Planar and packed layouts, float and integer samples, and one input of six channels that has
    // to be mixed down to two.
    const struct {
        AVSampleFormat format;
        int channels;
        int outChannels;
    } cases[] = {{AV_SAMPLE_FMT_FLTP, 2, 2}, {AV_SAMPLE_FMT_S16P, 1, 1}, {AV_SAMPLE_FMT_FLT, 6, 2},
                 {AV_SAMPLE_FMT_S32, 2, 2}};
    for (const auto &c : cases) {
        AudioSampleConverter converter;
        ASSERT_TRUE(converter.open(44100, c.channels));
        EXPECT_EQ(converter.channels(), c.outChannels);
        // Two bytes a sample: 176400 bytes a second for stereo, 88200 for mono.
        EXPECT_EQ(converter.bytesPerSecond(), 44100 * c.outChannels * 2);
        AVFrame *frame = av_frame_alloc();
        frame->format = c.format;
        frame->sample_rate = 44100;
        frame->nb_samples = 1000;
        av_channel_layout_default(&frame->ch_layout, c.channels);
        ASSERT_GE(av_frame_get_buffer(frame, 0), 0);
        // A half-scale positive sample on the front-left channel, nothing elsewhere.
        for (int ch = 0; ch < (av_sample_fmt_is_planar(c.format) ? c.channels : 1); ++ch)
            std::fill_n(frame->extended_data[ch], frame->linesize[0], uint8_t(0));
        for (int i = 0; i < frame->nb_samples; ++i) {
            // The front-left sample of frame i: in packed six-channel audio, frame 2 starts at
            // index 12.
            const int index = av_sample_fmt_is_planar(c.format) ? i : i * c.channels;
            if (c.format == AV_SAMPLE_FMT_FLTP || c.format == AV_SAMPLE_FMT_FLT)
                reinterpret_cast<float *>(frame->extended_data[0])[index] = 0.5f;
            else if (c.format == AV_SAMPLE_FMT_S32)
                reinterpret_cast<int32_t *>(frame->extended_data[0])[index] = 1 << 30;
            else
                reinterpret_cast<int16_t *>(frame->extended_data[0])[index] = 16384;
        }
        const AudioSampleConverter::Samples samples = converter.convert(frame);
        // All 1000 frames come out of the one call: 4000 bytes for stereo, 2000 for mono.
        ASSERT_EQ(samples.size, uint32_t(1000 * c.outChannels * 2)) << c.format;
        const auto *out = reinterpret_cast<const int16_t *>(samples.data);
        // A mix down keeps front left at its level in the left channel.
        EXPECT_NEAR(out[500 * c.outChannels], 16384, 1) << c.format;
        if (c.outChannels == 2) {
            EXPECT_EQ(out[500 * 2 + 1], 0) << "the right channel stays silent";
        }
        av_frame_free(&frame);
    }
}

TEST(AudioSink, FakeSinkStampsWithItsClockAndLatency)
{
    TestSupport::ManualClock clock;
    FakeAudioSink sink(clock, 0.02);
    uint64_t stamp = 0;
    ASSERT_TRUE(sink.open({48000, 2}, [&](float *samples, int frames, uint64_t hostTime) {
        stamp = hostTime;
        std::fill_n(samples, frames * 2, 0.25f);
    }));
    EXPECT_TRUE(sink.pull(64).empty()) << "not started";
    ASSERT_TRUE(sink.start());
    EXPECT_EQ(sink.pull(64).size(), 128u);
    // The stamp is in nanoseconds and lies the sink's latency, 0.02 s, after the clock.
    EXPECT_EQ(stamp, clock.now() + 20'000'000u);
    sink.close();
    sink.setRefusesToOpen(true);
    EXPECT_FALSE(sink.open({48000, 2}, [](float *, int, uint64_t) {}));
}

// The callbacks, and so the start of the sound after an open or a seek,
// come every 20 to 40 ms at every rate: at the recorder's 8 kHz a buffer of
// 1024 frames would last 128 ms.
TEST(AudioSink, SdlDeviceBuffersLastTwentyToFortyMillisecondsAtEveryRate)
{
    QTemporaryDir dir;
    DiskAudio disk(dir.filePath("out.raw"));
    // A fixed frame count could not pass: 20 ms is 160 frames at 8000 Hz but 1920 at 96000 Hz.
    for (const int rate : {8000, 11025, 16000, 22050, 32000, 44100, 48000, 96000}) {
        SdlAudioSink sink(HostClock::system());
        ASSERT_TRUE(sink.open({rate, 1}, [](float *samples, int frames, uint64_t) { std::fill_n(samples, frames, 0.0f); }))
            << rate;
        EXPECT_GE(sink.latency(), 0.02) << rate;
        EXPECT_LT(sink.latency(), 0.04) << rate;
        sink.close();
    }
}

TEST(AudioSink, SdlDiskDriverWritesExactlyWhatTheCallbackProduced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("out.raw");
    std::mutex mutex;
    std::condition_variable called;
    std::vector<float> produced;
    std::atomic<int> calls{0};
    uint64_t firstStamp = 0;
    {
        DiskAudio disk(path, 1);
        SdlAudioSink sink(HostClock::system());
        ASSERT_TRUE(sink.open({22050, 2}, [&](float *samples, int frames, uint64_t hostTime) {
            std::lock_guard<std::mutex> lock(mutex);
            if (produced.empty())
                firstStamp = hostTime;
            // A ramp that runs on from one call to the next, so a lost, repeated or reordered
            // buffer would change the bytes compared below.
            for (int i = 0; i < frames * 2; ++i)
                samples[i] = float(produced.size() + size_t(i)) / 65536.0f;
            produced.insert(produced.end(), samples, samples + frames * 2);
            ++calls;
            called.notify_all();
        }));
        // The latency is the length of one device buffer.
        EXPECT_NEAR(sink.latency(), double(SdlAudioSink::bufferFrames(22050)) / 22050, 1e-6);
        const uint64_t started = hostTimeNow();
        ASSERT_TRUE(sink.start());
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Four calls give several buffer joins to compare; the 30 s limit keeps a device that
            // does not run from hanging the test.
            ASSERT_TRUE(called.wait_for(lock, std::chrono::seconds(30), [&] { return calls >= 4; }));
        }
        sink.stop();
        // The first sample is stamped at least one latency after the start, since it is heard only
        // once its buffer is reached.
        EXPECT_GE(firstStamp, started + uint64_t(sink.latency() * 1e9));
        sink.close();
    }

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    std::lock_guard<std::mutex> lock(mutex);
    // SDL writes silence while the device is paused: whole buffers of it
    // before the start (more of them on a busy machine), then what the
    // callback produced, then silence again after the stop.
    const qsizetype bufferBytes = SdlAudioSink::bufferFrames(22050) * 2 * qsizetype(sizeof(float));
    qsizetype leading = 0;
    // Skips whole buffers of zero bytes. The first produced buffer begins with a zero sample but
    // rises after it, so the loop stops there.
    while (leading + bufferBytes <= written.size()
           && std::count(written.begin() + leading, written.begin() + leading + bufferBytes, '\0')
                  == bufferBytes)
        leading += bufferBytes;
    const size_t producedBytes = produced.size() * sizeof(float);
    // Checked first, so that memcmp stays within the bytes written.
    ASSERT_GE(size_t(written.size() - leading), producedBytes);
    EXPECT_EQ(std::memcmp(written.constData() + leading, produced.data(), producedBytes), 0);
    const qsizetype trailing = leading + qsizetype(producedBytes);
    EXPECT_EQ(std::count(written.begin() + trailing, written.end(), '\0'), written.size() - trailing);
    // Each call was asked for exactly one device buffer of two channels.
    EXPECT_EQ(produced.size(), size_t(calls) * size_t(SdlAudioSink::bufferFrames(22050)) * 2);
}
