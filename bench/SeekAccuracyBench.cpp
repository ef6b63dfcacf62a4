// Seeks a paused FFmpeg engine to 20 random times in 1080p H.264 recordings
// with a key frame every second and every ten seconds, and compares the
// picture each seek shows with ffmpeg's accurate seek to the same time
// (`ffmpeg -ss T -i F -frames:v 1`, converted to UYVY as the engine does):
// their luma must be equal. Prints the time from the seek command to its
// picture (median and maximum) beside the time of ffmpeg's command, their
// ratios, and the peak memory of both. The seeks are made once the paused
// engine has settled after its open; seeks made at once after an open, each
// after an open of its own, are printed apart.
#include "Movie/ZMovie_FFMPEG.h"
#include "Platform/NotificationCenter.h"
#include "support/BenchMovie.h"
#include "support/BenchTiming.h"
#include "support/ManualClock.h"
#include "support/MovieFixtures.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

namespace {

using BenchSupport::Timing;

constexpr int seekCount = 20;
constexpr int seeksAtOpen = 5;
constexpr double movieSeconds = 60;

QString recording(int keyFrameSeconds)
{
    const QString gop = QString::number(25 * keyFrameSeconds);
    return TestSupport::ffmpegFixture(
        QString("seek-1080p-key%1s.mkv").arg(keyFrameSeconds),
        {"-f", "lavfi", "-i", QString("testsrc2=size=1920x1080:rate=25:duration=%1").arg(movieSeconds), "-c:v",
         "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", "-g", gop, "-keyint_min", gop, "-sc_threshold",
         "0"});
}

// ffmpeg's picture at `time`, as UYVY rows of 2 x width bytes, and the time of its command.
QByteArray ffmpegPicture(const QString &path, double time, const QString &output, Timing *timing)
{
    *timing = BenchSupport::peerCommandTiming(
        "ffmpeg", {"-v", "error", "-y", "-threads", "2", "-ss", QString::number(time, 'f', 3), "-i", path,
                   "-frames:v", "1", "-sws_flags", "fast_bilinear", "-pix_fmt", "uyvy422", "-f", "rawvideo", output});
    QFile file(output);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Waits for the engine's decode thread to announce a seek's picture.
class SeekPictureWatch {
public:
    explicit SeekPictureWatch(ZMovie &movie)
        : _registration(NotificationCenter::defaultCenter(),
                        NotificationCenter::defaultCenter().addObserver(
                            ZMovieCurrentTimeNotification, &movie, [this](const Notification &) {
                                if (std::this_thread::get_id() == _display)
                                    return;
                                std::lock_guard lock(_mutex);
                                _announced = true;
                                _changed.notify_all();
                            }))
    {
    }
    void reset()
    {
        std::lock_guard lock(_mutex);
        _announced = false;
    }
    bool wait()
    {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, std::chrono::seconds(30), [this] { return _announced; });
    }

private:
    std::thread::id _display = std::this_thread::get_id();
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _announced = false;
    ObserverRegistration _registration;
};

int lumaDifferences(const ZPicture &picture, const QByteArray &reference)
{
    const int rowBytes = picture.width * 2;
    if (reference.size() != qsizetype(rowBytes) * picture.height)
        return -1;
    int differences = 0;
    for (int row = 0; row < picture.height; ++row) {
        const uint8_t *ours = picture.data + size_t(picture.stride) * size_t(row);
        const auto *theirs = reinterpret_cast<const uint8_t *>(reference.constData()) + size_t(rowBytes) * size_t(row);
        for (int i = 1; i < rowBytes; i += 2)
            differences += ours[i] != theirs[i];
    }
    return differences;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// One seek of the engine: the time from the command to its picture, which
// is null when none came.
ZPictureRef timedSeek(ZMovie &movie, SeekPictureWatch &watch, TestSupport::ManualClock &clock, double target,
                      Timing *timing)
{
    watch.reset();
    const BenchSupport::Stopwatch stopwatch;
    movie.gotoTime(float(target));
    ZPictureRef picture;
    if (watch.wait())
        picture = movie.nextImage(clock.now());
    *timing = stopwatch.elapsed();
    if (!picture)
        std::printf("  seek to %6.3f s: no picture\n", target);
    return picture;
}

// A seek at once after the open, while the engine still settles: the time
// of the open's work it waits for comes with it. Each target gets an open of
// its own; the first is the first open of the process.
bool measureSeeksAtOpen(const QString &path, const std::vector<double> &targets)
{
    std::vector<double> times;
    for (const double target : targets) {
        TestSupport::ManualClock clock;
        ZMovie_FFmpeg movie(clock);
        if (!BenchSupport::openBenchMovie(movie, path))
            return false;
        SeekPictureWatch watch(movie);
        Timing seek;
        const ZPictureRef picture = timedSeek(movie, watch, clock, target, &seek);
        movie.cleanup();
        if (!picture)
            return false;
        std::printf("  a seek at once after an open, to %6.3f s: picture %6.3f s, %6.1f ms\n", target,
                    picture->time, seek.seconds * 1000);
        times.push_back(seek.seconds);
    }
    std::printf("  seek at once after an open: median %.1f ms, max %.1f ms (%zu opens)\n", median(times) * 1000,
                *std::max_element(times.begin(), times.end()) * 1000, times.size());
    return true;
}

// Seeks to each time; false when a seek showed no picture. The seeks are
// made on a paused movie whose open has settled, as a user's seek is.
bool measure(const QString &path, const std::vector<double> &targets)
{
    TestSupport::ManualClock clock;
    ZMovie_FFmpeg movie(clock);
    if (!BenchSupport::openBenchMovie(movie, path))
        return false;
    if (!movie.waitUntilIdle(std::chrono::seconds(30)))
        std::printf("  the engine did not settle after the open\n");
    SeekPictureWatch watch(movie);
    const QTemporaryDir folder;
    const QString output = folder.filePath("picture.uyvy");
    std::vector<double> ours, oursProcessor, theirs, theirsProcessor;
    long oursPeakKiB = 0, theirsPeakKiB = 0;
    int equal = 0;
    bool shown = true;
    for (const double target : targets) {
        Timing seek;
        const ZPictureRef picture = timedSeek(movie, watch, clock, target, &seek);
        if (!picture) {
            shown = false;
            continue;
        }
        Timing command;
        const QByteArray reference = ffmpegPicture(path, target, output, &command);
        const int differences = lumaDifferences(*picture, reference);
        equal += differences == 0;
        std::printf("  seek to %6.3f s: picture %6.3f s, %6.1f ms (ffmpeg %6.1f ms), luma %s\n", target,
                    picture->time, seek.seconds * 1000, command.seconds * 1000,
                    differences == 0 ? "equal" : qPrintable(QString("differs in %1 pixels").arg(differences)));
        ours.push_back(seek.seconds);
        oursProcessor.push_back(seek.processor);
        oursPeakKiB = std::max(oursPeakKiB, seek.peakKiB);
        theirs.push_back(command.seconds);
        theirsProcessor.push_back(command.processor);
        theirsPeakKiB = std::max(theirsPeakKiB, command.peakKiB);
    }
    movie.cleanup();
    const auto max = [](const std::vector<double> &v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); };
    std::printf("  %d of %zu pictures equal to ffmpeg's\n", equal, targets.size());
    std::printf("  seek to picture: median %.1f ms, max %.1f ms; ffmpeg: median %.1f ms, max %.1f ms\n",
                median(ours) * 1000, max(ours) * 1000, median(theirs) * 1000, max(theirs) * 1000);
    // The engine's peak is this process's so far; the peer's, its largest command's.
    BenchSupport::printRatios("  engine / ffmpeg, medians:",
                              Timing{median(ours), median(oursProcessor), oursPeakKiB},
                              Timing{median(theirs), median(theirsProcessor), theirsPeakKiB});
    return shown;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchSupport::BenchSettings settings;
    std::mt19937 random(40);
    std::uniform_real_distribution<double> time(0, movieSeconds - 1);
    std::vector<double> targets(seekCount);
    for (double &target : targets)
        target = std::round(time(random) * 1000) / 1000;
    bool shown = true;
    for (const int keyFrameSeconds : {1, 10}) {
        const QString path = recording(keyFrameSeconds);
        if (path.isEmpty()) {
            std::fprintf(stderr, "the recording could not be made (is ffmpeg installed?)\n");
            return 1;
        }
        std::printf("%s (1920x1080 H.264, 25 pictures a second, a key frame every %d s):\n", qPrintable(path),
                    keyFrameSeconds);
        const std::vector<double> openTargets(targets.begin(), targets.begin() + seeksAtOpen);
        shown = measureSeeksAtOpen(path, openTargets) && measure(path, targets) && shown;
    }
    return shown ? 0 : 1;
}
