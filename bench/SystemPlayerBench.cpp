// Plays 20 s of the front camera of the 1080p two-camera recording with the
// system-player engine (pictures converted to UYVY and taken as a display
// would) and times GStreamer's bare playbin playing the same 20 s, and the
// named peer command, which plays the whole file unsynchronised.
#include "Movie/ZMovie_QuickTime.h"
#include "support/BenchRecording.h"
#include "support/ProcessorTime.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <sys/resource.h>
#include <thread>

namespace {

constexpr double playSeconds = 20;

struct Timing {
    double seconds = -1;
    double processor = 0;
};

Timing engineTiming(const QString &path, uint64_t *pictures)
{
    MovieInfo info;
    ZError error;
    const QUrl url = QUrl::fromLocalFile(path);
    ZMovie_QuickTime movie(SystemPlayerOptions{"fakesink"});
    if (!ZMovie::getMovieInfo(info, url, &error) || !movie.initWithURL(url, info, false, &error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(error.description));
        return {};
    }
    const double processorBefore = TestSupport::processorSeconds(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    movie.setRate(1);
    // A display of 60 refreshes a second takes the newest picture.
    uint64_t taken = 0;
    while (movie.currentTime() < playSeconds) {
        taken += movie.player()->takePicture() != nullptr;
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    const Timing timing{double(timer.nsecsElapsed()) / 1e9,
                        TestSupport::processorSeconds(RUSAGE_SELF) - processorBefore};
    *pictures = taken;
    movie.cleanup();
    return timing;
}

Timing commandTiming(const QString &command)
{
    const TestSupport::CommandTiming timing = TestSupport::timeCommand("sh", {"-c", command});
    if (timing.seconds < 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(command), qPrintable(timing.output));
        return {};
    }
    return {timing.seconds, timing.processor};
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString path = TestSupport::benchRecording(argc, argv);
    if (path.isEmpty())
        return 1;
    uint64_t pictures = 0;
    const Timing engine = engineTiming(path, &pictures);
    const QString uri = QString::fromUtf8(QUrl::fromLocalFile(path).toEncoded());
    // The first video stream only, synchronised to the clock, for 20 s.
    const Timing synced = commandTiming(
        QStringLiteral("timeout -s INT %1 gst-launch-1.0 -q -e playbin uri=%2 flags=0x13 "
                       "video-sink='fakesink sync=true' audio-sink='fakesink sync=true' > /dev/null; true")
            .arg(playSeconds)
            .arg(uri));
    const Timing named = commandTiming(
        QStringLiteral("gst-launch-1.0 -q playbin uri=%1 video-sink=fakesink audio-sink=fakesink > /dev/null").arg(uri));
    if (engine.seconds < 0 || synced.seconds < 0 || named.seconds < 0)
        return 1;
    std::printf("file: %s, %.0f s played\n", qPrintable(path), playSeconds);
    std::printf("%-52s %8s %14s\n", "", "seconds", "processor s");
    const auto row = [](const char *name, const Timing &timing) {
        std::printf("%-52s %8.2f %14.2f\n", name, timing.seconds, timing.processor);
    };
    row("engine: playbin, UYVY appsink, pictures taken", engine);
    row("gst-launch playbin, fakesinks synced, 20 s", synced);
    row("gst-launch playbin, fakesinks (whole file, unsynced)", named);
    std::printf("pictures taken by the engine: %llu\n", static_cast<unsigned long long>(pictures));
    std::printf("engine / playbin for the same 20 s: %.2f (processor %.2f)\n", engine.seconds / synced.seconds,
                engine.processor / synced.processor);
    std::printf("engine / named peer command: processor %.2f\n", engine.processor / named.processor);
    return 0;
}
