#include "Movie/FFVideoTrack.h"
#include "Movie/ZMovie_FFMPEG.h"
#include "Platform/NotificationCenter.h"
#include "support/ManualClock.h"
#include "support/GeneratedCard.h"
#include "support/MovieFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>

using TestSupport::FfmpegFixture;
using TestSupport::ManualClock;
using TestSupport::testSource;

namespace {

// 2 s at 25 pictures a second, a key picture every 0.2 s, with a sound track.
const FfmpegFixture clipFile("engine-clip.avi", testSource("160x120", 25, 2, 1, 8000) +
                                                    QStringList{"-c:v", "mpeg4", "-g", "5", "-c:a", "pcm_s16le"});
QString clip()
{
    return clipFile.path();
}

// The same picture source in MPEG-TS, whose first time stamp is 1.4 s.
const FfmpegFixture transportStreamFile("engine-clip.ts", testSource("160x120", 25, 2) +
                                                              QStringList{"-c:v", "mpeg4", "-g", "5", "-f", "mpegts"});

// 8 s at 25 pictures a second, a key picture every 0.2 s: more packets than
// a video track's packet queue holds.
const FfmpegFixture longClipFile("engine-long-clip.avi",
                                 testSource("160x120", 25, 8) + QStringList{"-c:v", "mpeg4", "-g", "5"});

// The same 8 s with its only key picture at the start: a seek near the end
// decodes all the pictures before its own, and the rest of the file is read
// long before that.
const FfmpegFixture oneKeyPictureFile("engine-one-key-picture.avi",
                                      testSource("160x120", 25, 8) + QStringList{"-c:v", "mpeg4", "-g", "250"});

// One second of each size, the second with time stamps from 1 s.
const FfmpegFixture smallFile("engine-small.ts",
                              testSource("160x120", 25, 1) + QStringList{"-c:v", "mpeg4", "-f", "mpegts"});
const FfmpegFixture largeFile("engine-large.ts",
                              testSource("320x240", 25, 1) +
                                  QStringList{"-c:v", "mpeg4", "-output_ts_offset", "1", "-f", "mpegts"});

// Two cameras, the first one enabled.
const FfmpegFixture twoCamerasFile("engine-two-cameras.avi",
                                   testSource("160x120", 25, 2) + testSource("96x64", 25, 2) +
                                       QStringList{"-map", "0", "-map", "1", "-c:v", "mpeg4"});

// A 1080p picture, and one larger.
const FfmpegFixture fullHdFile("engine-1080p.avi", testSource("1920x1080", 25, 0.2) + QStringList{"-c:v", "mpeg4"});
const FfmpegFixture largerFile("engine-1440p.avi", testSource("2560x1440", 25, 0.2) + QStringList{"-c:v", "mpeg4"});

// H.264 with B pictures as x264's fast presets make it, a key picture every second.
const FfmpegFixture h264File("engine-h264-key1s.mkv",
                             testSource("320x240", 25, 3) +
                                 QStringList{"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", "25",
                                             "-keyint_min", "25", "-sc_threshold", "0"});

// ffmpeg's accurate seek to `time` in a movie fixture: its picture as UYVY
// rows, made at the fixture step (no process is started while the engine's
// threads run).
class ReferencePicture {
public:
    ReferencePicture(const FfmpegFixture &movie, double time)
        : _fixture(QStringLiteral("%1-at-%2.uyvy").arg(movie.fileName(), QString::number(time, 'f', 3)),
                   {"-ss", QString::number(time, 'f', 3), "-i", TestSupport::fixtureFolder() + "/" + movie.fileName(),
                    "-frames:v", "1", "-pix_fmt", "uyvy422", "-f", "rawvideo"})
    {
    }
    QByteArray bytes() const
    {
        QFile file(_fixture.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private:
    FfmpegFixture _fixture;
};

const ReferencePicture h264Pictures[] = {{h264File, 1.71}, {h264File, 2.95}, {h264File, 0.5}};
const ReferencePicture stepBackPictures[] = {{longClipFile, 1.16}, {longClipFile, 1.12}};

bool lumaEquals(const ZPicture &picture, const QByteArray &reference)
{
    const int rowBytes = picture.width * 2;
    if (reference.size() != qsizetype(rowBytes) * picture.height)
        return false;
    for (int row = 0; row < picture.height; ++row) {
        const uint8_t *ours = picture.data + size_t(picture.stride) * size_t(row);
        const auto *theirs = reinterpret_cast<const uint8_t *>(reference.constData()) + size_t(rowBytes) * size_t(row);
        for (int i = 1; i < rowBytes; i += 2)
            if (ours[i] != theirs[i])
                return false;
    }
    return true;
}

// A movie driven by a manual clock, and a display that refreshes 25 times
// a second of that clock.
class Player {
public:
    explicit Player(const QString &path)
    {
        MovieInfo info;
        ZError error;
        const QUrl url = QUrl::fromLocalFile(path);
        EXPECT_TRUE(ZMovie::getMovieInfo(info, url, &error)) << qPrintable(error.description);
        movie = std::make_unique<ZMovie_FFmpeg>(clock);
        EXPECT_TRUE(movie->initWithURL(url, info, false, &error)) << qPrintable(error.description);
        observe(ZMovieCurrentTimeNotification, [this] { times.push_back(movie->currentTime()); });
        observe(ZMovieEndNotification, [this] { ++ends; });
        observe(ZMovieRateChangeNotification, [this] {
            ++rateChanges;
            notifiedRate = movie->rate();
        });
    }

    ~Player()
    {
        observers.clear();
        movie.reset();
    }

    // One display refresh; returns whether a new picture came. The engine
    // then does all it can before the clock moves on.
    bool refresh(double seconds = 0.04)
    {
        clock.advance(seconds);
        ZPictureRef picture = movie->nextImage(clock.now());
        if (!movie->waitUntilIdle(timeout))
            ADD_FAILURE() << "the engine's threads did not settle";
        if (!picture)
            return false;
        shown = picture;
        return true;
    }

    // Refreshes until the condition holds; false after 30 s of real time.
    template <class Condition>
    bool refreshUntil(Condition condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            refresh();
        }
        return true;
    }

    // Waits without refreshing until the notifications seen make the
    // condition hold (it runs holding `mutex`); false after 30 s.
    template <class Condition>
    bool waitFor(Condition condition)
    {
        std::unique_lock lock(mutex);
        return notified.wait_for(lock, timeout, condition);
    }

    // Refreshes for a while; returns how many new pictures came.
    int refreshFor(int refreshes)
    {
        int pictures = 0;
        for (int i = 0; i < refreshes; ++i)
            pictures += refresh();
        return pictures;
    }

    bool showsNear(double time) const { return shown && std::abs(shown->time - time) <= 0.25; }

    float lastNotifiedTime()
    {
        std::lock_guard lock(mutex);
        return times.empty() ? -1 : times.back();
    }

    static constexpr std::chrono::seconds timeout{30};
    ManualClock clock;
    std::unique_ptr<ZMovie_FFmpeg> movie;
    std::vector<ObserverRegistration> observers;
    ZPictureRef shown;
    std::mutex mutex;
    std::condition_variable notified;
    std::vector<float> times;
    std::atomic<int> ends{0};
    std::atomic<int> rateChanges{0};
    // The rate as the last rate notification's observer read it.
    std::atomic<float> notifiedRate{0};

private:
    template <class Note>
    void observe(const QString &name, Note note)
    {
        auto &center = NotificationCenter::defaultCenter();
        observers.emplace_back(center, center.addObserver(name, movie.get(), [this, note](const Notification &) {
                                   {
                                       std::lock_guard lock(mutex);
                                       note();
                                   }
                                   notified.notify_all();
                               }));
    }
};

}

TEST(MovieEngine, PlaysToTheEndOnceAndRestartsFromZero)
{
    Player player(clip());
    EXPECT_EQ(player.movie->duration(), 2);
    EXPECT_EQ(player.refreshFor(3), 0);  // nothing before the first play
    player.movie->setRate(1);
    ASSERT_TRUE(player.refreshUntil([&] { return player.ends > 0; }));
    EXPECT_GE(player.shown->time, 1.9);  // the last pictures were not lost
    EXPECT_EQ(player.lastNotifiedTime(), 2.0f);
    EXPECT_EQ(player.movie->currentTime(), 2.0f);
    EXPECT_EQ(player.refreshFor(10), 0);
    EXPECT_EQ(player.ends, 1);
    EXPECT_EQ(player.rateChanges, 1);
    EXPECT_EQ(player.movie->rate(), 0);

    player.movie->setRate(1);
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown->time < 0.5; }));
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown->time >= 0.5; }));
    EXPECT_EQ(player.movie->rate(), 1);
}

// A recording's own length is given once the movie's threads run, also
// while it plays: the end and the seeks beyond it go by that length.
TEST(MovieEngine, ADurationGivenWhilePlayingIsTheOneTheEndAndTheSeeksUse)
{
    Player player(clip());
    player.movie->setRate(1);
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown && player.shown->time >= 0.2; }));
    player.movie->setDuration(1.5f);
    ASSERT_TRUE(player.refreshUntil([&] { return player.ends > 0; }));
    EXPECT_EQ(player.lastNotifiedTime(), 1.5f);
    player.movie->gotoTime(1.7f);
    ASSERT_TRUE(player.refreshUntil([&] { return player.ends > 1; }));
}

TEST(MovieEngine, SeeksWhilePausedShowOnePictureAtTheNewPlace)
{
    Player player(clip());
    const struct {
        float time;
    } seeks[] = {{1.2f}, {0.4f}, {1.6f}, {0.0f}};
    for (const auto &seek : seeks) {
        SCOPED_TRACE(seek.time);
        player.movie->gotoTime(seek.time);
        ASSERT_TRUE(player.refreshUntil([&] { return player.showsNear(seek.time); }));
        EXPECT_NEAR(player.movie->currentTime(), seek.time, 0.25);
        EXPECT_EQ(player.refreshFor(10), 0);  // still paused
        EXPECT_EQ(player.movie->rate(), 0);
    }
    player.movie->seekByTime(-10);
    ASSERT_TRUE(player.refreshUntil([&] { return player.showsNear(0); }));
    EXPECT_EQ(player.ends, 0);

    const double before = player.shown->time;
    player.movie->gotoTime(5);
    ASSERT_TRUE(player.refreshUntil([&] { return player.ends > 0; }));
    EXPECT_EQ(player.refreshFor(10), 0);
    EXPECT_EQ(player.shown->time, before);
    EXPECT_EQ(player.ends, 1);
}

// Frame steps from a key picture (one every 0.2 s): forward the next
// pictures one by one, back the pictures of the group before it; the time
// follows each picture shown, and the movie stays paused. At either end of
// the file a step shows the picture there again; a step while playing
// pauses first.
TEST(MovieEngine, FrameStepsShowTheNextAndThePreviousPicturesAcrossKeyPictures)
{
    Player player(longClipFile.path());
    const auto shownAfter = [&](auto step, double expected) {
        const int rateChanges = player.rateChanges;
        const ZPictureRef before = player.shown;
        step();
        if (!player.refreshUntil([&] { return player.shown != before && std::abs(player.shown->time - expected) < 0.001; }))
            return ::testing::AssertionFailure() << "no picture at " << expected << ", shown "
                                                 << (player.shown ? player.shown->time : -1);
        if (std::abs(player.movie->currentTime() - expected) > 0.001 || player.lastNotifiedTime() != float(expected))
            return ::testing::AssertionFailure() << "the time is " << player.movie->currentTime();
        if (player.refreshFor(5) != 0 || player.movie->rate() != 0 || player.rateChanges != rateChanges)
            return ::testing::AssertionFailure() << "not paused at " << expected;
        return ::testing::AssertionSuccess();
    };
    const auto forward = [&] { player.movie->stepForward(); };
    const auto back = [&] { player.movie->stepBackward(); };
    player.movie->gotoTime(1.2f);
    ASSERT_TRUE(player.refreshUntil([&] { return player.showsNear(1.2); }));
    for (const double expected : {1.24, 1.28, 1.32})
        EXPECT_TRUE(shownAfter(forward, expected));
    player.movie->gotoTime(1.2f);
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown && std::abs(player.shown->time - 1.2) < 0.001; }));
    for (const auto &[expected, reference] : {std::pair{1.16, &stepBackPictures[0]}, {1.12, &stepBackPictures[1]}}) {
        EXPECT_TRUE(shownAfter(back, expected));
        EXPECT_TRUE(lumaEquals(*player.shown, reference->bytes())) << expected;
    }
    EXPECT_TRUE(shownAfter(forward, 1.16));

    player.movie->gotoTime(0.0f);
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown && player.shown->time < 0.001; }));
    EXPECT_TRUE(shownAfter(back, 0));
    EXPECT_TRUE(shownAfter(forward, 0.04));

    player.movie->setRate(1);
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown->time >= 0.5; }));
    const double playedTo = player.shown->time;
    const int rateChanges = player.rateChanges;
    player.movie->stepForward();
    ASSERT_TRUE(player.waitFor([&] { return player.rateChanges > rateChanges && player.notifiedRate == 0; }));
    player.refreshFor(5);
    EXPECT_GT(player.shown->time, playedTo);
    EXPECT_EQ(player.refreshFor(10), 0);

    player.movie->gotoTime(7.96f);
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown && std::abs(player.shown->time - 7.96) < 0.001; }));
    EXPECT_TRUE(shownAfter(forward, 7.96));
    EXPECT_EQ(player.ends, 0);
    EXPECT_TRUE(shownAfter(back, 7.92));
}

// The view of a paused movie asks for a picture only when a seek has landed,
// however long after the clock was held.
TEST(MovieEngine, APausedSeekShowsItsPictureAtTheViewsFirstAsk)
{
    Player player(clip());
    EXPECT_FALSE(player.movie->nextImage(player.clock.now()));  // holds the clock at 0
    player.movie->gotoTime(1.2f);
    ASSERT_TRUE(player.waitFor([&] { return !player.times.empty(); }));
    player.clock.advance(1.0);
    const ZPictureRef picture = player.movie->nextImage(player.clock.now());
    ASSERT_TRUE(picture);
    EXPECT_NEAR(picture->time, 1.2, 0.25);
    EXPECT_NEAR(player.movie->currentTime(), 1.2, 0.25);
}

// The shown track's decoder has the memory of its first pictures made
// resident from its open on, so that a first seek does not pay for fresh
// memory, also one made at once after the open; the seeks decode into those
// same pictures and land on ffmpeg's accurate-seek picture.
TEST(MovieEngine, AnOpenPreparesTheDecodersPicturesAndSeeksDecodeIntoThemToFfmpegsPicture)
{
    const struct {
        double target, picture;
        QByteArray reference;
    } seeks[] = {{1.71, 1.72, h264Pictures[0].bytes()},
                 {2.95, 2.96, h264Pictures[1].bytes()},
                 {0.5, 0.52, h264Pictures[2].bytes()}};
    Player player(h264File.path());
    const auto *track = static_cast<FFVideoTrack *>(player.movie->videoTracks()[0]->impl());
    for (const auto &seek : seeks) {
        SCOPED_TRACE(seek.target);
        player.shown.reset();
        // The first while the pictures are still being made resident.
        player.movie->gotoTime(float(seek.target));
        ASSERT_TRUE(player.refreshUntil([&] { return bool(player.shown); }));
        EXPECT_NEAR(player.shown->time, seek.picture, 0.001);
        EXPECT_TRUE(lumaEquals(*player.shown, seek.reference));
        const int prepared = track->picturePool().preparedCount();
        EXPECT_GT(prepared, 1);
        EXPECT_EQ(prepared, DecoderPicturePool::picturesNeeded(*track->codecContext()));
        EXPECT_LE(track->picturePool().madeCount(), prepared);
    }
}

TEST(MovieEngine, ANewerSeekReplacesOneUnderWay)
{
    Player player(clip());
    player.movie->gotoTime(1.6f);
    player.movie->gotoTime(1.8f);  // same second as the seek under way
    // More than 0.5 s from any picture the first seeks may show.
    player.movie->gotoTime(0.8f);
    ASSERT_TRUE(player.refreshUntil([&] { return player.showsNear(0.8); }));
    player.refreshFor(10);
    EXPECT_TRUE(player.showsNear(0.8));
}

TEST(MovieEngine, SeekingWhilePlayingPlaysOn)
{
    Player player(clip());
    player.movie->setRate(1);
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown && player.shown->time >= 0.8; }));
    player.movie->gotoTime(0.2f);
    ASSERT_TRUE(player.refreshUntil([&] { return player.showsNear(0.2); }));
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown->time >= 0.6; }));
    EXPECT_EQ(player.movie->rate(), 1);
    EXPECT_EQ(player.ends, 0);

    // Forward to between key pictures near the end: the pictures come in
    // order up to the last one, and none the seek passed over.
    player.movie->gotoTime(1.5f);
    ASSERT_TRUE(player.refreshUntil([&] { return player.showsNear(1.5); }));
    std::vector<double> shownTimes;
    ASSERT_TRUE(player.refreshUntil([&] {
        if (shownTimes.empty() || shownTimes.back() != player.shown->time)
            shownTimes.push_back(player.shown->time);
        return player.ends > 0;
    }));
    EXPECT_GE(shownTimes.front(), 1.5);
    EXPECT_TRUE(std::is_sorted(shownTimes.begin(), shownTimes.end()));
    EXPECT_GE(shownTimes.back(), 1.9);
}

// A rate plays the pictures on a clock that runs that many times faster or
// slower; a seek plays on at the rate, and a new rate while playing plays on
// from the picture shown.
TEST(MovieEngine, ARatePlaysThePicturesOnAFasterOrSlowerClockAndASeekKeepsIt)
{
    Player player(longClipFile.path());
    // A second of refreshes moves the shown picture on by the rate's seconds.
    const auto played = [&](double rate) {
        const double from = player.shown->time;
        player.refreshFor(25);
        EXPECT_NEAR(player.shown->time - from, rate, 0.1) << "at rate " << rate;
        EXPECT_EQ(player.movie->rate(), float(rate));
    };
    player.movie->setRate(2);
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown && player.shown->time >= 0.4; }));
    played(2);
    player.movie->gotoTime(5);
    ASSERT_TRUE(player.refreshUntil([&] { return player.showsNear(5); }));
    played(2);
    const double before = player.shown->time;
    const int rateChanges = player.rateChanges;
    player.movie->setRate(0.5f);
    ASSERT_TRUE(player.refreshUntil([&] { return player.rateChanges > rateChanges; }));
    EXPECT_EQ(player.notifiedRate, 0.5f);
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown->time > before; }));
    EXPECT_LE(player.shown->time - before, 0.1);
    played(0.5);
    EXPECT_EQ(player.ends, 0);
}

TEST(MovieEngine, SeekBurstsWhilePlayingLandBetweenKeyPicturesAndPauseTakes)
{
    Player player(longClipFile.path());
    player.movie->setRate(1);
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown && player.shown->time >= 0.5; }));
    // Targets between key pictures, forward and backward, two at a time with
    // no display refresh between them, as a range repeat may ask while the
    // reading has run ahead: the second comes once the first is under way.
    const struct {
        float first, then;
    } seeks[] = {{3.1f, 4.3f}, {1.3f, 0.7f}, {5.1f, 6.7f}, {2.3f, 3.5f}, {6.1f, 1.9f}};
    for (const auto &seek : seeks) {
        SCOPED_TRACE(seek.then);
        player.movie->gotoTime(seek.first);
        ASSERT_TRUE(player.movie->waitUntilCommandTaken(Player::timeout));
        player.movie->gotoTime(seek.then);
        ASSERT_TRUE(player.refreshUntil([&] { return player.showsNear(seek.then); }));
        EXPECT_NEAR(player.movie->currentTime(), seek.then, 0.25);
        ASSERT_TRUE(player.refreshUntil([&] { return player.shown->time >= seek.then + 0.3; }));
        EXPECT_EQ(player.movie->rate(), 1);
    }

    const int rateChanges = player.rateChanges;
    player.movie->setRate(0);
    ASSERT_TRUE(player.waitFor([&] { return player.rateChanges > rateChanges; }));
    EXPECT_EQ(player.movie->rate(), 0);
    player.refreshFor(2);
    const ZPictureRef held = player.shown;
    EXPECT_EQ(player.refreshFor(10), 0);
    player.movie->setRate(1);
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown->time > held->time + 0.2; }));
    EXPECT_EQ(player.ends, 0);
}

TEST(MovieEngine, PauseKeepsThePicture)
{
    Player player(clip());
    player.movie->setRate(1);
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown && player.shown->time >= 0.5; }));
    player.movie->setRate(0);
    ASSERT_TRUE(player.waitFor([&] { return player.rateChanges == 2; }));
    player.refreshFor(2);
    const ZPictureRef held = player.shown;
    const QByteArray pixels(reinterpret_cast<const char *>(held->data), held->stride * held->height);
    EXPECT_EQ(player.refreshFor(15), 0);
    EXPECT_EQ(player.shown, held);
    EXPECT_EQ(std::memcmp(pixels.constData(), held->data, size_t(pixels.size())), 0);
    EXPECT_EQ(player.movie->rate(), 0);

    player.movie->setRate(1);
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown != held; }));
    EXPECT_GT(player.shown->time, held->time);
    EXPECT_LT(player.shown->time, held->time + 0.3);
}

TEST(MovieEngine, AFileThatStartsLateShowsZeroAtItsBeginning)
{
    Player player(transportStreamFile.path());
    EXPECT_EQ(player.movie->startTime(), 1);
    player.movie->setRate(1);
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown != nullptr; }));
    // A slow display may have let the first pictures go by.
    EXPECT_LT(player.shown->time, 0.3);
    EXPECT_GE(player.movie->currentTime(), 0);
    EXPECT_LT(player.movie->currentTime(), 0.3);
    player.movie->gotoTime(1.2f);
    ASSERT_TRUE(player.refreshUntil([&] { return player.showsNear(1.2); }));
    ASSERT_TRUE(player.refreshUntil([&] { return player.ends > 0; }));
    EXPECT_EQ(player.lastNotifiedTime(), 2.0f);
}

TEST(MovieEngine, APictureSizeChangeWithinTheFileIsConverted)
{
    const QString small = smallFile.path();
    const QString large = largeFile.path();
    const QString joined = TestSupport::fixtureFolder() + "/engine-size-change.ts";
    if (!QFile::exists(joined)) {
        QFile a(small), b(large), out(joined + ".part");
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) &&
                    out.open(QIODevice::WriteOnly));
        out.write(a.readAll() + b.readAll());
        out.close();
        QFile::rename(joined + ".part", joined);
    }
    Player player(joined);
    ASSERT_EQ(player.movie->videoTracks()[0]->encodedSize(), QSizeF(160, 120));
    player.movie->setRate(1);
    double latest = 0;
    ASSERT_TRUE(player.refreshUntil([&] {
        if (player.shown)
            latest = std::max(latest, player.shown->time);
        return player.ends > 0;
    }));
    EXPECT_GE(latest, 1.5);
    EXPECT_EQ(player.shown->width, 160);
}

TEST(MovieEngine, TearDownWhilePlayingStopsEveryThread)
{
    const QString path = twoCamerasFile.path();
    auto player = std::make_unique<Player>(path);
    const ZMovie::TrackList tracks = player->movie->videoTracks();
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_TRUE(tracks[0]->isEnabled());
    EXPECT_FALSE(tracks[1]->isEnabled());
    player->movie->setRate(1);
    ASSERT_TRUE(player->refreshUntil([&] { return player->shown && player->shown->time >= 0.3; }));
    const ZPictureRef held = player->shown;
    player->movie->cleanup();
    EXPECT_FALSE(player->movie->isRunning());
    for (const auto &track : tracks)
        EXPECT_FALSE(static_cast<FFVideoTrack *>(track->impl())->isRunning());
    EXPECT_EQ(player->movie->nextImage(player->clock.now()), nullptr);
    player.reset();
    EXPECT_EQ(held->width, 160);
    EXPECT_NE(held->data[0] + held->data[held->stride * held->height - 1], -1);
}

TEST(MovieEngine, VideoDecoderThreadsShareSlicesUpTo1080pAndTakeAPictureEachAbove)
{
    // A thread a picture holds a picture of its own in flight: up to 1080p
    // one processor decodes in time, and the two threads share slices.
    const struct {
        const FfmpegFixture *file;
        int threadType;
    } cases[] = {{&fullHdFile, FF_THREAD_SLICE}, {&largerFile, FF_THREAD_FRAME | FF_THREAD_SLICE}};
    for (const auto &c : cases) {
        Player player(c.file->path());
        const ZMovie::TrackList tracks = player.movie->videoTracks();
        ASSERT_EQ(tracks.size(), 1u);
        const AVCodecContext *context = static_cast<FFVideoTrack *>(tracks[0]->impl())->codecContext();
        EXPECT_EQ(context->thread_type, c.threadType) << qPrintable(c.file->path());
    }
}

TEST(MovieEngine, OnlyFileURLsOpen)
{
    MovieInfo info;
    ASSERT_TRUE(ZMovie::getMovieInfo(info, QUrl::fromLocalFile(clip()), nullptr));
    ZMovie_FFmpeg movie;
    ZError error;
    EXPECT_FALSE(movie.initWithURL(QUrl("http://127.0.0.1/clip.avi"), info, false, &error));
    EXPECT_TRUE(error.is("FFmpeg", 10000));
    EXPECT_TRUE(info.formatContext);
}

TEST(MovieEngine, AVideoCodecWithoutDecoderFailsAndLeavesTheFileOpen)
{
    // The clip with its video FourCC made unknown to FFmpeg.
    const QString unknown = TestSupport::fixtureFolder() + "/engine-unknown-codec.avi";
    QFile source(clip());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray bytes = source.readAll();
    ASSERT_TRUE(bytes.contains("FMP4"));
    bytes.replace("FMP4", "ZQ9X");
    QFile out(unknown);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    MovieInfo info;
    ASSERT_TRUE(ZMovie::getMovieInfo(info, QUrl::fromLocalFile(unknown), nullptr));
    EXPECT_EQ(info.videoTracks[0]->codecId(), 0);
    ZMovie_FFmpeg movie;
    ZError error;
    EXPECT_FALSE(movie.initWithURL(QUrl::fromLocalFile(unknown), info, false, &error));
    EXPECT_TRUE(error.is("FFmpeg", 11)) << error.code;
    EXPECT_TRUE(info.formatContext);
    EXPECT_FALSE(info.videoTracks[0]->isEnabled());
}

namespace {

// Two cameras for longer than a packet queue holds, so that the camera no
// longer shown has a full queue when the switch comes.
const FfmpegFixture twoCamerasLongFile("engine-two-cameras-long.avi",
                                       testSource("160x120", 25, 10) + testSource("96x64", 25, 10) +
                                           QStringList{"-map", "0", "-map", "1", "-c:v", "mpeg4"});

// Two cameras in two codecs, so that the rear one's tag can be changed alone.
const FfmpegFixture twoCodecsFile("engine-two-codecs-gop5.avi",
                                  testSource("160x120", 25, 6) + testSource("96x64", 25, 6) +
                                      QStringList{"-map", "0", "-map", "1", "-c:v:0", "mpeg4", "-g", "5",
                                                  "-c:v:1", "mjpeg"});

// The first `headBytes` of `source`, then zeros up to `size` bytes (a sparse
// file: the zeros take no room), as a damaged card shows a recording.
QString damagedCopy(const QString &source, const QString &name, qint64 headBytes, qint64 size)
{
    const QString path = TestSupport::fixtureFolder() + QStringLiteral("/%1-%2.avi").arg(name).arg(headBytes);
    if (QFileInfo(path).size() == size)
        return path;
    QFile in(source), out(path + ".part");
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
        return {};
    out.write(in.read(headBytes));
    if (size > headBytes && !out.resize(size))
        return {};
    out.close();
    return QFile::rename(path + ".part", path) || QFileInfo(path).size() == size ? path : QString();
}

// A recorder card of one recording of each kind, 4 s long.
const TestSupport::CardFixture engineCard("card-engine", {"--per-kind", "1", "--seconds", "4"});

QString recordingOfCard()
{
    const QString folder = engineCard.path();
    const QStringList names = QDir(folder).entryList({"*.avi"}, QDir::Files, QDir::Name);
    return names.isEmpty() ? QString() : folder + "/" + names.front();
}

bool probe(const QString &path, MovieInfo &info, ZError *error, double seconds = 20)
{
    ZMovie::ProbeLimits limits;
    limits.seconds = seconds;
    return ZMovie::getMovieInfo(info, QUrl::fromLocalFile(path), error, limits);
}

}

TEST(MovieEngine, APlayOrPauseRightAfterASeekIsCarriedOutAfterIt)
{
    // Pairs of requests with nothing between them, on a movie that has not
    // shown anything yet: the first picture shown and the state after.
    enum Request { Seek, SecondSeek, Play, Pause };
    const struct {
        const char *name;
        Request first, then;
        double firstPicture;
        bool plays;
    } cases[] = {
        {"seek+play", Seek, Play, 1.2, true},
        {"seek+pause", Seek, Pause, 1.2, false},
        {"seek+seek", SecondSeek, Seek, 1.2, false},
        {"play+seek", Play, Seek, 1.2, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Player player(longClipFile.path());
        for (const Request request : {c.first, c.then}) {
            switch (request) {
            case Seek: player.movie->gotoTime(1.2f); break;
            case SecondSeek: player.movie->gotoTime(4.4f); break;
            case Play: player.movie->setRate(1); break;
            case Pause: player.movie->setRate(0); break;
            }
        }
        ASSERT_TRUE(player.refreshUntil([&] { return player.shown != nullptr; }));
        EXPECT_NEAR(player.shown->time, c.firstPicture, 0.25);
        if (c.plays) {
            ASSERT_TRUE(player.refreshUntil([&] { return player.shown->time >= c.firstPicture + 0.5; }));
            EXPECT_EQ(player.movie->rate(), 1);
        } else {
            EXPECT_EQ(player.refreshFor(10), 0);
            EXPECT_EQ(player.movie->rate(), 0);
        }
    }
}

TEST(MovieEngine, ASeekAndPauseDuringPlayStopsAtTheNewPlaceAndSaysSo)
{
    // The pause comes with the seek, while the seek reads to the end of the
    // file and its picture is still far from decoded, or once the seek has
    // played on.
    enum When { WithTheSeek, DuringTheSeek, AfterPlayResumed };
    const struct {
        const char *name;
        QString path;
        float target;
        When pause;
    } cases[] = {
        {"pause with the seek", longClipFile.path(), 4.4f, WithTheSeek},
        {"pause during the seek", oneKeyPictureFile.path(), 7.6f, DuringTheSeek},
        {"pause after the seek played on", longClipFile.path(), 4.4f, AfterPlayResumed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Player player(c.path);
        player.movie->setRate(1);
        ASSERT_TRUE(player.refreshUntil([&] { return player.shown && player.shown->time >= 0.5; }));
        ASSERT_EQ(player.rateChanges, 1);
        player.movie->gotoTime(c.target);
        if (c.pause == DuringTheSeek) {
            ASSERT_TRUE(player.movie->waitUntilCommandTaken(Player::timeout));
        }
        if (c.pause == AfterPlayResumed) {
            ASSERT_TRUE(player.waitFor([&] { return player.rateChanges == 2 && player.notifiedRate == 1; }));
        }
        const int changesBeforePause = player.rateChanges;
        player.movie->setRate(0);
        ASSERT_TRUE(player.refreshUntil([&] { return player.showsNear(c.target); }));
        // The pause is told last, whether or not the seek played on first.
        ASSERT_TRUE(player.waitFor(
            [&] { return player.rateChanges > changesBeforePause && player.notifiedRate == 0; }));
        EXPECT_EQ(player.movie->rate(), 0);
        player.refreshFor(3);
        const ZPictureRef held = player.shown;
        EXPECT_EQ(player.refreshFor(10), 0);
        EXPECT_EQ(player.shown, held);
    }
}

TEST(MovieEngine, SwitchingCamerasWhilePlayingShowsTheOtherCameraAtTheCurrentTime)
{
    Player player(twoCamerasLongFile.path());
    const ZMovie::TrackList tracks = player.movie->videoTracks();
    ASSERT_EQ(tracks.size(), 2u);
    player.movie->setRate(1);
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown && player.shown->time >= 1.0; }));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The channel switch enables the new camera before it disables the old.
        const int from = round == 0 ? 0 : 1, to = 1 - from;
        const int width = to == 1 ? 96 : 160;
        const double at = player.shown->time;
        tracks[to]->setEnabled(true);
        tracks[from]->setEnabled(false);
        ASSERT_TRUE(player.refreshUntil([&] { return player.shown->width == width; }));
        EXPECT_NEAR(player.shown->time, at, 0.5);
        const double shownAt = player.shown->time;
        ASSERT_TRUE(player.refreshUntil([&] { return player.shown->time >= shownAt + 0.5; }));
        EXPECT_EQ(player.shown->width, width);
        EXPECT_EQ(player.movie->rate(), 1);
    }
}

// Refreshes twice a picture's time apart pass two pictures each: each picture
// passed announces its time, and the end once more.
TEST(MovieEngine, EachPicturePassedAnnouncesItsTimeOnce)
{
    Player counted(clip());
    counted.movie->setRate(1);
    int shown = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (counted.ends == 0 && std::chrono::steady_clock::now() < deadline)
        shown += counted.refresh(0.08);
    ASSERT_GT(counted.ends, 0);
    std::lock_guard lock(counted.mutex);
    // The clip's 2 s of 25 pictures a second.
    EXPECT_LE(shown, 26);
    EXPECT_EQ(int(counted.times.size()), 50 + 1);
}

TEST(MovieEngine, ClosingWhileAReadScansAHugeDamagedFileReturnsAtOnce)
{
    // Frames, then two gigabytes of zeros that the demuxer searches for the
    // next frame: a read that lasts a minute. The zeros come after the probe
    // (as a card's damage shows only later), so that the probe is quick.
    const QString source = longClipFile.path();
    QTemporaryDir folder;
    const QString path = folder.path() + "/damaged.avi";
    {
        QFile in(source), out(path);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        out.write(in.read(in.size() / 2));
    }
    MovieInfo info;
    ZError error;
    ASSERT_TRUE(probe(path, info, &error)) << qPrintable(error.description);
    ASSERT_TRUE(QFile::resize(path, 2147483648LL));
    ManualClock clock;
    ZMovie_FFmpeg movie(clock);
    ASSERT_TRUE(movie.initWithURL(QUrl::fromLocalFile(path), info, false, &error));
    movie.setRate(1);
    // The reader reads ahead of the display: it is in the zeros by the time
    // the first pictures are shown.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (movie.currentTime() < 0.2f && std::chrono::steady_clock::now() < deadline) {
        clock.advance(0.04);
        movie.nextImage(clock.now());
        ASSERT_TRUE(movie.waitUntilDecodersIdle(std::chrono::seconds(30)));
    }
    const auto start = std::chrono::steady_clock::now();
    movie.cleanup();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(movie.isRunning());
}

TEST(MovieEngine, TheProbeOfAHugeDamagedRecordingEndsAtItsDeadline)
{
    const QString recording = recordingOfCard();
    ASSERT_FALSE(recording.isEmpty());
    const QString path = damagedCopy(recording, "engine-huge-damaged-recording", 1000000, 2147483648LL);
    ASSERT_FALSE(path.isEmpty());
    MovieInfo info;
    ZError error;
    const auto start = std::chrono::steady_clock::now();
    const bool probed = probe(path, info, &error, 2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    if (!probed) {
        EXPECT_TRUE(error.is(ZMovie::errorDomain, 9)) << error.code;
    }

    // A cancel from another thread ends it as well.
    std::atomic<bool> cancel{true};
    ZMovie::ProbeLimits limits;
    limits.cancel = &cancel;
    MovieInfo cancelled;
    EXPECT_FALSE(ZMovie::getMovieInfo(cancelled, QUrl::fromLocalFile(path), &error, limits));
}

TEST(MovieEngine, AVideoStreamWithoutDecoderIsLeftAloneAndTheOtherPlays)
{
    // Two cameras; the rear one's codec tag made unknown to FFmpeg.
    const QString source = twoCodecsFile.path();
    const QString path = TestSupport::fixtureFolder() + "/engine-rear-unknown-codec.avi";
    QFile in(source);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QByteArray bytes = in.readAll();
    ASSERT_TRUE(bytes.contains("MJPG"));
    bytes.replace("MJPG", "ZQ9X");
    QFile out(path);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(bytes);
    out.close();

    Player player(path);
    const ZMovie::TrackList tracks = player.movie->videoTracks();
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_TRUE(tracks[0]->isEnabled());
    EXPECT_FALSE(tracks[1]->isEnabled());
    // The broken camera cannot be chosen.
    tracks[1]->setEnabled(true);
    EXPECT_FALSE(tracks[1]->isEnabled());
    player.movie->setRate(1);
    ASSERT_TRUE(player.refreshUntil([&] { return player.shown && player.shown->time >= 0.5; }));
    player.movie->gotoTime(4.0f);
    ASSERT_TRUE(player.refreshUntil([&] { return player.showsNear(4.0); }));
    ASSERT_TRUE(player.refreshUntil([&] { return player.ends > 0; }));
    EXPECT_EQ(player.shown->width, 160);
}

TEST(MovieEngine, AStreamWhosePixelFormatTheProbeMissedNeverAborts)
{
    // A recording cut just after the recorder started it: the probe learns
    // the pixel format of neither camera (4,500 bytes) or of the front one
    // only (6,000 bytes).
    const QString recording = recordingOfCard();
    ASSERT_FALSE(recording.isEmpty());
    const struct {
        qint64 bytes;
        bool opens;
    } cuts[] = {{4500, false}, {6000, true}};
    for (const auto &cut : cuts) {
        SCOPED_TRACE(cut.bytes);
        const QString path = damagedCopy(recording, "engine-cut",
                                         cut.bytes, cut.bytes);
        ASSERT_FALSE(path.isEmpty());
        MovieInfo info;
        ZError error;
        ASSERT_TRUE(probe(path, info, &error)) << qPrintable(error.description);
        ZMovie_FFmpeg movie;
        const bool opened = movie.initWithURL(QUrl::fromLocalFile(path), info, false, &error);
        EXPECT_EQ(opened, cut.opens);
        if (!opened) {
            EXPECT_TRUE(error.is("FFmpeg", 14)) << error.code;
            continue;
        }
        EXPECT_TRUE(movie.videoTracks()[0]->isEnabled());
        EXPECT_FALSE(movie.videoTracks()[1]->isEnabled());
        // Plays what there is of it.
        movie.setRate(1);
        movie.cleanup();
    }
}
