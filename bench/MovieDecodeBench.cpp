// Decodes and converts every front-camera picture of a 60-second two-camera
// H.264 recording through the FFmpeg engine as fast as it goes, and times the
// ffmpeg command doing the same decode and conversion, and the decode alone.
#include "Movie/ZMovie_FFMPEG.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "support/ManualClock.h"
#include "support/BenchRecording.h"
#include "support/MovieFixtures.h"
#include "support/ProcessorTime.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <sys/resource.h>
#include <thread>

namespace {

using TestSupport::processorSeconds;

struct Timing {
    double seconds = -1;
    double processor = 0;
};

Timing engineTiming(const QString &path, int *pictures)
{
    MovieInfo info;
    ZError error;
    const QUrl url = QUrl::fromLocalFile(path);
    // The display's clock moves on by one picture at each refresh, so every
    // picture is due as soon as it is decoded.
    TestSupport::ManualClock clock;
    ZMovie_FFmpeg movie(clock);
    if (!ZMovie::getMovieInfo(info, url, &error) || !movie.initWithURL(url, info, false, &error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(error.description));
        return {};
    }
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
    const double processorBefore = processorSeconds(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    movie.setRate(1);
    while (!ended) {
        if (!movie.nextImage(clock.now()))
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        clock.advance(pictureSeconds);
    }
    *pictures = shown;
    const Timing timing{double(timer.nsecsElapsed()) / 1e9,
                        processorSeconds(RUSAGE_SELF) - processorBefore};
    movie.cleanup();
    return timing;
}

Timing commandTiming(const QStringList &arguments)
{
    const TestSupport::CommandTiming timing = TestSupport::timeCommand("ffmpeg", arguments);
    if (timing.seconds < 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", qPrintable(timing.output));
        return {};
    }
    return {timing.seconds, timing.processor};
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settings;
    UserDefaults::standard().setStorageFolder(settings.path());
    const QString path = TestSupport::benchRecording(argc, argv);
    if (path.isEmpty())
        return 1;

    int pictures = 0;
    const Timing engine = engineTiming(path, &pictures);
    const QStringList input{"-v", "error", "-threads", "2", "-i", path, "-map", "0:v:0"};
    const Timing convert = commandTiming(input + QStringList{"-filter_threads", "1", "-sws_flags",
                                                             "fast_bilinear", "-pix_fmt",
                                                             "uyvy422", "-f", "null", "-"});
    const Timing decode = commandTiming(input + QStringList{"-f", "null", "-"});
    if (engine.seconds < 0 || convert.seconds < 0 || decode.seconds < 0)
        return 1;

    std::printf("file: %s\n", qPrintable(path));
    std::printf("%-36s %8s %14s\n", "", "seconds", "processor s");
    const auto row = [](const char *name, const Timing &timing) {
        std::printf("%-36s %8.2f %14.2f\n", name, timing.seconds, timing.processor);
    };
    row("engine, decode and convert to UYVY", engine);
    row("ffmpeg, decode and convert to UYVY", convert);
    row("ffmpeg, decode alone", decode);
    std::printf("pictures shown by the engine: %d\n", pictures);
    std::printf("engine / ffmpeg decode and convert: %.2f (processor %.2f)\n",
                engine.seconds / convert.seconds, engine.processor / convert.processor);
    std::printf("engine / ffmpeg decode alone:       %.2f (processor %.2f)\n",
                engine.seconds / decode.seconds, engine.processor / decode.processor);
    return 0;
}
