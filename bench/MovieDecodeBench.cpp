// Decodes and converts every front-camera picture of a 60-second two-camera
// H.264 recording through the FFmpeg engine as fast as it goes, and times the
// ffmpeg command doing the same decode and conversion, and the decode alone.
#include "Movie/ZMovie_FFMPEG.h"
#include "Platform/NotificationCenter.h"
#include "support/BenchMovie.h"
#include "support/BenchRecording.h"
#include "support/BenchTiming.h"
#include "support/ManualClock.h"

#include <QCoreApplication>

#include <atomic>
#include <cstdio>
#include <thread>

namespace {

using BenchSupport::Timing;

Timing engineTiming(const QString &path, int *pictures)
{
    // The display's clock moves on by one picture each time it takes one, so
    // every picture is due as soon as it is decoded and none is late.
    TestSupport::ManualClock clock;
    ZMovie_FFmpeg movie(clock);
    if (!BenchSupport::openBenchMovie(movie, path))
        return {};
    std::atomic<bool> ended{false};
    std::atomic<int> shown{0};
    const std::thread::id displayThread = std::this_thread::get_id();
    auto &center = NotificationCenter::defaultCenter();
    ObserverRegistration endObserver(
        center, center.addObserver(ZMovieEndNotification, &movie,
                                   [&](const Notification &) { ended = true; }));
    // The display posts one time notification for each picture it takes.
    ObserverRegistration timeObserver(
        center, center.addObserver(ZMovieCurrentTimeNotification, &movie, [&](const Notification &) {
            if (std::this_thread::get_id() == displayThread)
                ++shown;
        }));
    const double pictureSeconds = 1.0 / movie.videoTracks()[0]->fps();
    const BenchSupport::Stopwatch stopwatch;
    movie.setRate(1);
    // The display starts once the movie plays, so that its clock starts from
    // the first picture, whatever that picture's time.
    while (movie.rate() == 0)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    while (!ended) {
        if (movie.nextImage(clock.now()))
            clock.advance(pictureSeconds);
        else
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    *pictures = shown;
    const Timing timing = stopwatch.elapsed();
    movie.cleanup();
    return timing;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const BenchSupport::BenchSettings settings;
    const QString path = TestSupport::benchRecording(argc, argv);
    if (path.isEmpty())
        return 1;

    int pictures = 0;
    const Timing engine = engineTiming(path, &pictures);
    const QStringList input{"-v", "error", "-threads", "2", "-i", path, "-map", "0:v:0"};
    const Timing convert = BenchSupport::commandTiming(
        "ffmpeg", input + QStringList{"-filter_threads", "1", "-sws_flags", "fast_bilinear", "-pix_fmt", "uyvy422",
                                      "-f", "null", "-"});
    const Timing decode = BenchSupport::commandTiming("ffmpeg", input + QStringList{"-f", "null", "-"});
    if (engine.failed() || convert.failed() || decode.failed())
        return 1;

    std::printf("file: %s\n", qPrintable(path));
    BenchSupport::printTimingHeader(36);
    BenchSupport::printTimingRow(36, "engine, decode and convert to UYVY", engine);
    BenchSupport::printTimingRow(36, "ffmpeg, decode and convert to UYVY", convert);
    BenchSupport::printTimingRow(36, "ffmpeg, decode alone", decode);
    std::printf("pictures shown by the engine: %d\n", pictures);
    BenchSupport::printRatios("engine / ffmpeg decode and convert:", engine, convert);
    BenchSupport::printRatios("engine / ffmpeg decode alone:      ", engine, decode);
    BenchSupport::printPeakMemory();
    return 0;
}
