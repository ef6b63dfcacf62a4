// The system-player engine on GStreamer: tracks, seeks, play, its time and
// end notifications, and its pictures against the source's.
#include "Movie/ZMovie_QuickTime.h"
#include "Platform/FileSystemName.h"
#include "Platform/NotificationCenter.h"
#include "support/MovieFixtures.h"
#include "support/OutsideNames.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>

using TestSupport::FfmpegFixture;
using TestSupport::testSource;

namespace {

// Gives the arguments of one more ffmpeg input. Inputs are numbered in the order they are joined,
// so with the test picture as input 0, the first sine() is 1 and the second is 2, which is what
// the -map arguments below count on.
QStringList sine(int frequency)
{
    return {"-f", "lavfi", "-i", QStringLiteral("sine=frequency=%1:sample_rate=48000:duration=4").arg(frequency)};
}

// 4 s of H.264 with two AAC sound tracks.
const FfmpegFixture twoSoundsFile("system-two-sounds.mp4",
                                  testSource("320x240", 25, 4) + sine(440) + sine(660) +
                                      QStringList{"-map", "0:v", "-map", "1:a", "-map", "2:a", "-c:v", "libx264",
                                                  "-pix_fmt", "yuv420p", "-g", "25", "-c:a", "aac"});
// 4 s of AAC sound alone.
const FfmpegFixture soundOnlyFile("system-sound-only.m4a", sine(440) + QStringList{"-c:a", "aac"});
// The source's picture at 2 s, as packed UYVY.
const FfmpegFixture sourcePictureFile("system-source-2s.uyvy",
                                      testSource("320x240", 25, 4) +
                                          QStringList{"-ss", "2", "-frames:v", "1", "-pix_fmt", "uyvy422", "-f",
                                                      "rawvideo"});

// The peak signal-to-noise ratio of the luma of two UYVY pictures.
double lumaPsnr(const ZPicture &picture, const QByteArray &reference)
{
    double squares = 0;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            // UYVY keeps two bytes a pixel with the luma second, so the pixel at x = 3 has its
            // luma at byte 7 of the row.
            const int offset = 2 * x + 1;
            // The picture's rows are `stride` bytes apart and may be padded, while the reference
            // is packed: 640 bytes a row at a width of 320.
            const double d = double(picture.data[y * picture.stride + offset]) -
                             double(uint8_t(reference[y * 2 * picture.width + offset]));
            squares += d * d;
        }
    const double mse = squares / (double(picture.width) * picture.height);
    // Equal pictures would divide by zero, so they get a fixed 100 dB. Otherwise a mean square
    // error of 65.025 gives 10 * log10(1000) = 30 dB.
    return mse == 0 ? 100 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The engine on a probed file, with its notifications counted.
class SystemMovie {
public:
    // Probes the file, observes the movie and only then opens it, so that notifications posted
    // during the opening are counted too. The outcome is kept in `opened` for the test to assert
    // on, because gtest's ASSERT macros cannot return from a constructor.
    explicit SystemMovie(const QString &path)
    {
        ZError error;
        const QUrl url = QUrl::fromLocalFile(path);
        EXPECT_TRUE(ZMovie::getMovieInfo(info, url, &error)) << qPrintable(error.description);
        auto &center = NotificationCenter::defaultCenter();
        for (const QString &name : {ZMovieCurrentTimeNotification, ZMovieEndNotification})
            observers.emplace_back(center, center.addObserver(name, movie.get(), [this, name](const Notification &) {
                                       {
                                           // The lock ends with this inner block, before
                                           // notify_all(), so a woken waiter does not run straight
                                           // into a mutex still held here.
                                           std::lock_guard lock(mutex);
                                           ++counts[name];
                                           if (name == ZMovieCurrentTimeNotification)
                                               times.push_back(movie->currentTime());
                                       }
                                       changed.notify_all();
                                   }));
        opened = movie->initWithURL(url, info, false, &error);
        EXPECT_TRUE(opened) << qPrintable(error.description);
    }
    ~SystemMovie()
    {
        // The observers write to the mutex, the counts and the times, which are declared after
        // them and so are destroyed before them. They have to be removed here, while those members
        // still exist.
        movie->cleanup();
        observers.clear();
    }
    int count(const QString &name)
    {
        // The mutex is not recursive: a test that already holds it must read `counts` directly
        // instead of calling this. A name not yet seen is inserted with a count of 0.
        std::lock_guard lock(mutex);
        return counts[name];
    }
    // Waits (30 s at most) for more than `than` notifications of the name.
    bool waitForMore(const QString &name, int than)
    {
        std::unique_lock lock(mutex);
        // The condition is tested before the first sleep, so a notification that came before this
        // call is not missed.
        return changed.wait_for(lock, std::chrono::seconds(30), [&] { return counts[name] > than; });
    }
    // Carries out `action` and waits for the time notification that follows.
    template <class Action>
    bool andWait(Action action)
    {
        // Counted before the action, because the notification may arrive before the wait begins.
        // Any time notification of this movie ends the wait, so on a playing movie it need not be
        // the one the action caused.
        const int before = count(ZMovieCurrentTimeNotification);
        action();
        return waitForMore(ZMovieCurrentTimeNotification, before);
    }

    MovieInfo info;
    // GStreamer's fakesink discards what it is given, so the tests need no output device.
    std::unique_ptr<ZMovie_QuickTime> movie = std::make_unique<ZMovie_QuickTime>(SystemPlayerOptions{"fakesink"});
    bool opened = false;
    std::vector<ObserverRegistration> observers;
    std::mutex mutex;
    std::condition_variable changed;
    std::map<QString, int> counts;
    // The movie's own time as read at each time notification, in order of arrival; guarded by the
    // mutex, like `counts`.
    std::vector<float> times;
};

}

TEST(SystemPlayerEngine, GivesItsTracksWithTheProbesCodecIds)
{
    SystemMovie system(twoSoundsFile.path());
    ASSERT_TRUE(system.opened);
    ZMovie &movie = *system.movie;
    EXPECT_EQ(ZMovie_QuickTime::name(), "QuickTime");
    EXPECT_NEAR(movie.duration(), 4, 0.1);
    EXPECT_EQ(movie.indexedDuration(), movie.duration());
    EXPECT_FALSE(movie.supportsAC3DigitalOut());
    EXPECT_FALSE(movie.supportsDTSDigitalOut());
    ASSERT_EQ(movie.videoTracks().size(), 1u);
    const ZTrack &video = *movie.videoTracks()[0];
    EXPECT_EQ(video.name(), "vide");
    EXPECT_EQ(video.displaySize(), QSizeF(320, 240));
    EXPECT_EQ(movie.adjustedSizeByAspectRatio(), QSizeF(320, 240));
    EXPECT_NE(video.codecId(), 0);
    EXPECT_TRUE(video.isEnabled());
    ASSERT_EQ(movie.audioTracks().size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ZTrack &sound = *movie.audioTracks()[i];
        EXPECT_EQ(sound.name(), "soun");
        EXPECT_NE(sound.codecId(), 0);
        EXPECT_EQ(sound.audioSampleRate(), 48000);
        // Of the two sound tracks, the first alone starts enabled.
        EXPECT_EQ(sound.isEnabled(), i == 0);
    }
    // The probe's demuxing context is let go.
    EXPECT_FALSE(system.info.formatContext);
}

TEST(SystemPlayerEngine, SeeksToTheTimeAskedWithinTheMovie)
{
    SystemMovie system(twoSoundsFile.path());
    ASSERT_TRUE(system.opened);
    ZMovie &movie = *system.movie;
    const float end = movie.duration();
    // The rows run in order on one movie, and seekByTime() starts from where the row before it
    // ended: 1 - 30 is held at 0, then 0 + 1.5 gives 1.5, and 1.5 + 30 is held at the end. Moving
    // a row changes what the relative ones should give.
    const struct {
        std::function<void()> seek;
        float expected;
    } cases[] = {
        {[&] { movie.gotoTime(2); }, 2},
        {[&] { movie.gotoTime(-1); }, 0},
        {[&] { movie.gotoTime(100); }, end},
        {[&] { movie.gotoTime(1); }, 1},
        {[&] { movie.seekByTime(-30); }, 0},
        {[&] { movie.seekByTime(1.5f); }, 1.5f},
        {[&] { movie.seekByTime(30); }, end},
        {[&] { movie.gotoBeginning(); }, 0},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(system.andWait(cases[i].seek));
        // The tolerance is a little more than one picture, which lasts 0.04 s at 25 pictures a
        // second.
        EXPECT_NEAR(movie.currentTime(), cases[i].expected, 0.05);
    }
    // The rate was not set in this test, so the seeks must have left the movie paused.
    EXPECT_EQ(movie.rate(), 0);
}

TEST(SystemPlayerEngine, ItsPictureMatchesTheSource)
{
    SystemMovie system(twoSoundsFile.path());
    ASSERT_TRUE(system.opened);
    // takePicture() is called only after the seek has been notified, so that it hands out the
    // picture at 2 s and not an earlier one.
    ASSERT_TRUE(system.andWait([&] { system.movie->gotoTime(2); }));
    const ZPictureRef picture = system.movie->player()->takePicture();
    ASSERT_TRUE(picture);
    EXPECT_NEAR(picture->time, 2, 0.001);
    ASSERT_EQ(picture->width, 320);
    ASSERT_EQ(picture->height, 240);
    const QByteArray source = TestSupport::readFileBytes(sourcePictureFile.path());
    // Two bytes a pixel, 153600 in all. lumaPsnr() indexes the reference without checking its
    // size, so a short file has to stop the test here.
    ASSERT_EQ(source.size(), 320 * 240 * 2);
    // The movie's picture went through lossy H.264 and the reference did not, so they are compared
    // by closeness and not byte for byte.
    EXPECT_GE(lumaPsnr(*picture, source), 30);
    // Nothing new until the movie moves.
    EXPECT_FALSE(system.movie->player()->takePicture());
}

TEST(SystemPlayerEngine, PlaysPostingTheTimeEverySecondAndOneEnd)
{
    SystemMovie system(twoSoundsFile.path());
    ASSERT_TRUE(system.opened);
    ZMovie &movie = *system.movie;
    ASSERT_TRUE(system.andWait([&] { movie.gotoTime(1); }));
    // Taken after the seek to 1 s, so the seek's own notification is left out of the count below.
    const int before = system.count(ZMovieCurrentTimeNotification);
    movie.setRate(1);
    EXPECT_EQ(movie.rate(), 1);
    ASSERT_TRUE(system.waitForMore(ZMovieEndNotification, 0));
    EXPECT_EQ(movie.currentTime(), movie.duration());
    // Held to the end of the test, since `counts` and `times` are read directly from here on;
    // count() would lock the same mutex again.
    std::lock_guard lock(system.mutex);
    // About three seconds played, a notification each second, and one at the end.
    EXPECT_GE(system.counts[ZMovieCurrentTimeNotification] - before, 3);
    EXPECT_LE(system.counts[ZMovieCurrentTimeNotification] - before, 5);
    EXPECT_EQ(system.counts[ZMovieEndNotification], 1);
    // The last time notification must already carry the full duration, not the last whole second
    // played.
    EXPECT_EQ(system.times.back(), movie.duration());
}

TEST(SystemPlayerEngine, KeepsItsRateOverASeekAndSteps)
{
    SystemMovie system(twoSoundsFile.path());
    ASSERT_TRUE(system.opened);
    ZMovie &movie = *system.movie;
    movie.setRate(2);
    // The movie is playing, so the wait may end on a notification of its playing instead of the
    // seek's. The rate must be 2 in either case.
    ASSERT_TRUE(system.andWait([&] { movie.gotoTime(0.5f); }));
    EXPECT_EQ(movie.rate(), 2);
    ASSERT_TRUE(system.waitForMore(ZMovieEndNotification, 0));
    // The steps are measured from a paused movie; at a running rate the time would move on between
    // the notification and the check.
    movie.setRate(0);
    ASSERT_TRUE(system.andWait([&] { movie.gotoTime(1); }));
    ASSERT_TRUE(system.andWait([&] { movie.stepForward(); }));
    // One picture at 25 a second is 1 / 25 = 0.04 s. The tolerance is far below that, so a step of
    // no picture or of two fails.
    EXPECT_NEAR(movie.currentTime(), 1.04, 0.005);
    ASSERT_TRUE(system.andWait([&] { movie.stepBackward(); }));
    EXPECT_NEAR(movie.currentTime(), 1.0, 0.005);
}

TEST(SystemPlayerEngine, ClosingDuringASeekReturnsAtOnce)
{
    SystemMovie system(twoSoundsFile.path());
    ASSERT_TRUE(system.opened);
    system.movie->setRate(1);
    // There is deliberately no wait for the seek's notification: cleanup() has to cope with a seek
    // that may still be under way.
    system.movie->gotoTime(3);
    const auto start = std::chrono::steady_clock::now();
    system.movie->cleanup();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    // The player is gone after cleanup(). SystemMovie's destructor calls cleanup() once more, so a
    // second call must do no harm.
    EXPECT_FALSE(system.movie->player());
}

// GStreamer opens a URI: the bytes of a name that is not UTF-8 go into it as
// %XX escapes.
TEST(SystemPlayerEngine, OpensAndPlaysAFileNamedInAnyBytes)
{
    TestSupport::OutsideNamesFolder folder;
    for (const TestSupport::OutsideName &name : TestSupport::outsideNames()) {
        SCOPED_TRACE(name.kind);
        const QString path = folder.filePath(FileSystemName::decode(name.bytes + ".mp4"));
        ASSERT_TRUE(TestSupport::copyFileTo(twoSoundsFile.path(), path));
        SystemMovie system(path);
        ASSERT_TRUE(system.opened);
        EXPECT_NEAR(system.movie->duration(), 4, 0.1);
        // A time notification after the rate is set shows that the file plays, which a successful
        // opening alone would not.
        EXPECT_TRUE(system.andWait([&] { system.movie->setRate(1); }));
    }
}

TEST(SystemPlayerEngine, AFileItCannotReadGivesItsError)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("not-a-movie.mp4");
    TestSupport::writeFileBytes(path, QByteArray("this is no movie\n").repeated(100));
    // Left empty, without a probe, so the error checked below comes from the engine's own attempt
    // to open the file.
    MovieInfo info;
    ZMovie_QuickTime movie(SystemPlayerOptions{"fakesink"});
    ZError error;
    EXPECT_FALSE(movie.initWithURL(QUrl::fromLocalFile(path), info, false, &error));
    EXPECT_EQ(error.domain, "QuickTime");
    EXPECT_NE(error.code, 0);
    EXPECT_FALSE(error.description.isEmpty());
    EXPECT_FALSE(movie.player());
}

// tracksError() is static and judges a plain list of tracks, so these cases need neither a file
// nor a player.
TEST(SystemPlayerEngine, TracksItCannotPlayGiveTheirCodes)
{
    const SystemPlayerTrack sound{false, QSizeF(), "AAC"};
    const auto video = [](double width, double height) { return SystemPlayerTrack{true, QSizeF(width, height), "H.264"}; };
    // Code 6 stands for a list without a video track, code 5 for a first video track with a width
    // or height of 0. Later video tracks do not change the answer: 0x0 before 320x240 gives 5,
    // while 320x240 before 0x0 is playable.
    const struct {
        std::vector<SystemPlayerTrack> tracks;
        int code;  // 0: playable
    } cases[] = {
        {{}, 6},
        {{sound}, 6},
        {{sound, sound}, 6},
        {{video(0, 240)}, 5},
        {{sound, video(320, 0)}, 5},
        {{video(0, 0), video(320, 240)}, 5},
        {{video(320, 240)}, 0},
        {{sound, video(320, 240), video(0, 0)}, 0},
    };
    for (const auto &c : cases) {
        const std::optional<ZError> error = ZMovie_QuickTime::tracksError(c.tracks);
        SCOPED_TRACE(c.tracks.size());
        EXPECT_EQ(error.has_value(), c.code != 0);
        if (error) {
            EXPECT_EQ(error->domain, "QuickTime");
            EXPECT_EQ(error->code, c.code);
        }
    }
}

TEST(SystemPlayerEngine, AFileWithoutVideoGivesCodeSix)
{
    MovieInfo info;
    ZError error;
    const QUrl url = QUrl::fromLocalFile(soundOnlyFile.path());
    // The probe's result is not checked, and it may fill `error` itself; the domain checked below
    // tells that the engine's error has replaced it.
    ZMovie::getMovieInfo(info, url, &error);
    ZMovie_QuickTime movie(SystemPlayerOptions{"fakesink"});
    EXPECT_FALSE(movie.initWithURL(url, info, false, &error));
    EXPECT_EQ(error.domain, "QuickTime");
    EXPECT_EQ(error.code, 6) << qPrintable(error.description);
    EXPECT_FALSE(movie.player());
}

TEST(SystemPlayerEngine, SettingTheRatePostsTheRateChange)
{
    SystemMovie system(twoSoundsFile.path());
    ASSERT_TRUE(system.opened);
    int posted = 0;
    auto &center = NotificationCenter::defaultCenter();
    // Declared after `system`, so it is removed before the movie it observes is destroyed.
    const ObserverRegistration observer(center, center.addObserver(ZMovieRateChangeNotification, system.movie.get(),
                                                                   [&](const Notification &) { ++posted; }));
    for (const float rate : {1.0f, 0.0f, 2.0f}) {
        const int before = posted;
        system.movie->setRate(rate);
        // The count is read right after setRate() without a lock or a wait, so the notification
        // has to be delivered on this thread before setRate() returns.
        EXPECT_EQ(posted, before + 1) << rate;
        EXPECT_EQ(system.movie->rate(), rate);
    }
}
