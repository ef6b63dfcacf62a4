/*
 * Follows digital audio from the block queue, through the choice of what to play at a clock time,
 * to the output of a whole movie. Bursts go into AudioRawDataQueue, which joins them into
 * time-stamped blocks, and renderDigitalAudio compares those stamps with the clock to play, drop
 * or hold back blocks. The movie tests enable the track and read its state back, and the last one
 * plays into a file that must hold the reference bursts in order. Each movie is cleaned up before
 * the clock or disk output it uses goes away.
 */
#include "Movie/AudioRawDataQueue.h"
#include "Movie/DigitalAudioRender.h"
#include "Movie/FFAudioTrack.h"
#include "Movie/Iec61937Burst.h"
#include "Movie/ZMovie_FFMPEG.h"
#include "Platform/DisplayLink.h"
#include "Platform/HostClock.h"
#include "support/DiskAudio.h"
#include "support/FakeDigitalAudioSink.h"
#include "support/ManualClock.h"
#include "support/PassThroughClips.h"

#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

constexpr uint32_t block = AudioRawDataQueue::blockBytes;

std::vector<uint8_t> burstOf(uint8_t value, size_t size)
{
    return std::vector<uint8_t>(size, value);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Null stands for a failed probe, a failed start or a movie without audio tracks, so a caller that
// has asserted on the pointer may use audioTracks().front().
std::unique_ptr<ZMovie_FFmpeg> openPassThrough(const QString &path, HostClock &clock,
                                               FFmpegEngineOptions options = {})
{
    MovieInfo info;
    ZError error;
    const QUrl url = QUrl::fromLocalFile(path);
    if (!ZMovie::getMovieInfo(info, url, &error))
        return nullptr;
    auto movie = std::make_unique<ZMovie_FFmpeg>(clock, std::move(options));
    if (!movie->initWithURL(url, info, true, &error) || movie->audioTracks().empty())
        return nullptr;
    return movie;
}

FFAudioTrack &audioTrackOf(ZMovie &movie)
{
    // The cast is to a reference, so a track of another kind throws std::bad_cast and fails the
    // test instead of giving a null to follow.
    return dynamic_cast<FFAudioTrack &>(*movie.audioTracks().front()->impl());
}

// The index of the reference block equal to `bytes`, or -1.
qsizetype referenceBlock(const QByteArray &reference, const uint8_t *bytes)
{
    // Only whole blocks are compared, so a shorter tail of the reference is left out. The first
    // match wins.
    for (qsizetype i = 0; (i + 1) * qsizetype(block) <= reference.size(); ++i)
        if (std::memcmp(reference.constData() + i * block, bytes, block) == 0)
            return i;
    return -1;
}

bool isSilence(const uint8_t *bytes, size_t size)
{
    return std::all_of(bytes, bytes + size, [](uint8_t b) { return b == 0; });
}

// Every non-silent block of `output` (from `offset`, block by block) is the
// reference block after the one before; how many there were, -1 when one
// was not.
int consecutiveReferenceBlocks(const QByteArray &reference, const uint8_t *output, size_t size)
{
    int count = 0;
    qsizetype previous = -1;
    // The steps start at the first byte, so silence has to come in whole blocks: a burst shifted
    // by a few bytes matches no reference block and gives -1.
    for (size_t at = 0; at + block <= size; at += block) {
        if (isSilence(output + at, block))
            continue;
        const qsizetype index = referenceBlock(reference, output + at);
        // The first burst may be any reference block, and silence does not reset the count. Blocks
        // 5, 6, silence, 7 give 3, while 5, 7 give -1.
        if (index < 0 || (previous >= 0 && index != previous + 1))
            return -1;
        previous = index;
        ++count;
    }
    return count;
}

}

TEST(AudioRawDataQueue, ThreeDtsBurstsMakeOneBlockStampedWithTheFirst)
{
    AudioRawDataQueue queue(FFAudioTrack::rawDataQueueCapacity);
    // An empty queue has no time to give, which reads as -1.
    EXPECT_DOUBLE_EQ(queue.current(), -1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(queue.isEmpty()) << "a block waits only once it is complete";
        // Three bursts of 2048 bytes fill one block of 6144. Their times are 1.0, 1.0107 and
        // 1.0214, and the block keeps the first.
        ASSERT_TRUE(queue.putData(burstOf(uint8_t(i + 1), 2048).data(), 2048, 1.0 + i * 0.0107));
    }
    EXPECT_EQ(queue.dataSize(), block);
    EXPECT_DOUBLE_EQ(queue.current(), 1.0);
    EXPECT_DOUBLE_EQ(queue.lastTime(), 1.0);

    // A clear between the second and the third burst drops the partial block.
    queue.putData(burstOf(4, 2048).data(), 2048, 2.0);
    queue.putData(burstOf(5, 2048).data(), 2048, 2.01);
    queue.clear();
    EXPECT_TRUE(queue.isEmpty());
    // Had bursts 4 and 5 stayed behind, 6 would have completed their block and the first byte read
    // would be 4. Byte 4096 is where the third burst starts.
    queue.putData(burstOf(6, 2048).data(), 2048, 3.0);
    queue.putData(burstOf(7, 2048).data(), 2048, 3.01);
    queue.putData(burstOf(8, 2048).data(), 2048, 3.02);
    std::vector<uint8_t> out(block);
    ASSERT_TRUE(queue.getData(out.data()));
    EXPECT_EQ(out[0], 6);
    EXPECT_EQ(out[4096], 8);
    EXPECT_FALSE(queue.getData(out.data()));
}

TEST(AudioRawDataQueue, HoldsOneBlockLessThanItsSlots)
{
    AudioRawDataQueue queue(FFAudioTrack::rawDataQueueCapacity);
    const std::vector<uint8_t> burst = burstOf(9, block);
    int blocks = 0;
    // The first refused put ends the loop, so the last block held is number 254, stamped 254 *
    // 0.032.
    while (queue.putData(burst.data(), block, blocks * 0.032))
        ++blocks;
    EXPECT_EQ(blocks, 255);
    EXPECT_TRUE(queue.isFull());
    EXPECT_NEAR(queue.lastTime(), 254 * 0.032, 1e-9);
    // The limit, 3.199, lies between block 99 at 3.168 and block 100 at 3.2, clear of rounding.
    // Blocks 0 to 99 go and 155 stay; removing one more leaves block 101 in front.
    queue.removeDataUntilTime(100 * 0.032 - 0.001);
    EXPECT_EQ(queue.dataSize(), 155u * block);
    EXPECT_TRUE(queue.removeData());
    EXPECT_NEAR(queue.current(), 101 * 0.032, 1e-9);
}

TEST(DigitalAudioRender, FollowsTheMovieClock)
{
    // Block i is stamped 10.0 + i * 0.1 and filled with i + 1. At 10.45 the five blocks up to 10.4
    // are dropped, the one at 10.5 is played (first byte 6) and four stay. At 11.0 all ten are
    // late, yet none is dropped. A muted block is used up like a played one, but zeros are
    // written.
    const struct {
        double clock;
        bool mayPlay;
        bool muted;
        bool played;
        double correction;
        uint8_t first;        // the first byte written
        uint32_t leftBlocks;  // blocks left of ten at 10.0, 10.1...
    } cases[] = {
        {10.0, true, false, true, 0, 1, 9},
        {11.0, true, false, false, 0, 0, 10},          // 1 s late, nothing after the clock
        {10.45, true, false, true, 0, 6, 4},           // late: dropped up to the clock
        {9.7, true, false, false, 0, 0, 10},           // early: silence
        {9.95, true, false, true, 0.05, 1, 9},         // slightly early: plays, corrects
        {10.0, false, false, false, 0, 0, 10},         // not playing
        {10.0, true, true, true, 0, 0, 9},             // muted: dropped at playing speed
    };
    for (const auto &c : cases) {
        AudioRawDataQueue queue(64 * block);
        for (int i = 0; i < 10; ++i)
            queue.putData(burstOf(uint8_t(i + 1), block).data(), block, 10.0 + i * 0.1);
        // No block holds 0xAA and silence is 0, so a render that leaves the buffer untouched
        // cannot pass for either.
        std::vector<uint8_t> out(block, 0xAA);
        const DigitalRenderResult result = renderDigitalAudio(queue, c.mayPlay, c.clock, c.muted, out.data(), block);
        EXPECT_EQ(result.played, c.played) << c.clock;
        EXPECT_NEAR(result.correction, c.correction, 1e-9) << c.clock;
        EXPECT_EQ(out[0], c.first) << c.clock;
        EXPECT_EQ(out[block - 1], c.first) << c.clock;
        EXPECT_EQ(queue.dataSize(), c.leftBlocks * block) << c.clock;
    }
}

TEST(PassThrough, AnOutputThatRefusesTheFormatDisablesTheTrack)
{
    const QString path = PassThroughClips::dtsMovie();
    ASSERT_FALSE(path.isEmpty());
    TestSupport::ManualClock clock;
    FFmpegEngineOptions options;
    // The factory keeps a reference to the clock, which is declared before the movie and so
    // outlives it.
    options.digitalAudioSinkFactory = [&] {
        auto sink = std::make_unique<FakeDigitalAudioSink>(clock, 0.0);
        sink->setRefusesToOpen(true);
        return sink;
    };
    auto movie = openPassThrough(path, clock, std::move(options));
    ASSERT_TRUE(movie);
    movie->audioTracks().front()->setEnabled(true);
    // setEnabled() gives no result here, so the refusal shows only when the state is read back.
    EXPECT_FALSE(movie->audioTracks().front()->isEnabled());
    EXPECT_FALSE(audioTrackOf(*movie).isRunning());
    movie->cleanup();
}

TEST(PassThrough, SdlDiskDriverFileHoldsTheDtsBurstsByteForByte)
{
    const QString reference = PassThroughClips::dtsSpdif();
    ASSERT_FALSE(reference.isEmpty());
    const QByteArray expected = readAll(reference);
    QTemporaryDir dir;
    const QString output = dir.filePath("bursts.raw");
    {
        // The disk output is declared before the movie and so destroyed after it. Both are gone at
        // the end of this block, before the file is read.
        DiskAudio disk(output);
        auto movie = openPassThrough(PassThroughClips::dtsMovie(), HostClock::system());
        ASSERT_TRUE(movie);
        movie->audioTracks().front()->setEnabled(true);
        ASSERT_TRUE(audioTrackOf(*movie).isRunning());
        movie->setRate(1);
        // A display takes the pictures at its refresh until 1.5 s played.
        DisplayLink display;
        QEventLoop loop;
        // Playback is driven from here: each refresh asks for the picture of its host time, and
        // the loop ends once the movie clock reaches 1.5 s.
        QObject::connect(&display, &DisplayLink::refresh, [&](uint64_t hostTime) {
            movie->nextImage(hostTime);
            if (movie->currentTime() >= 1.5f)
                loop.quit();
        });
        // If playback stalls, the loop still ends after 30 s, and the check of currentTime() below
        // fails instead of the test hanging.
        QTimer::singleShot(30000, &loop, &QEventLoop::quit);
        display.start();
        loop.exec();
        display.stop();
        ASSERT_GE(movie->currentTime(), 1.5f);
        movie->cleanup();
    }
    const QByteArray written = readAll(output);
    // Silences count in the size, so this only rules out a nearly empty file; the count of matched
    // blocks below is the real check.
    ASSERT_GT(written.size(), 20 * qsizetype(block));
    const int blocks = consecutiveReferenceBlocks(expected, reinterpret_cast<const uint8_t *>(written.constData()),
                                                  size_t(written.size()));
    EXPECT_GE(blocks, 20) << "the file holds ffmpeg's bursts, in order, between silences";
}
