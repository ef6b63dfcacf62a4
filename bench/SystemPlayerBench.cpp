// Plays 20 s of the front camera of the 1080p two-camera recording with the
// system-player engine (pictures converted to UYVY and taken as a display
// would) and times GStreamer's bare playbin playing the same 20 s, and the
// named peer command, which plays the whole file unsynchronised.
#include "Movie/ZMovie_QuickTime.h"
#include "support/BenchMovie.h"
#include "support/BenchRecording.h"
#include "support/BenchTiming.h"

#include <QCoreApplication>

#include <cstdio>
#include <thread>

namespace {

using BenchSupport::Timing;

constexpr double playSeconds = 20;

Timing engineTiming(const QString &path, uint64_t *pictures)
{
    ZMovie_QuickTime movie(SystemPlayerOptions{"fakesink"});
    if (!BenchSupport::openBenchMovie(movie, path))
        return {};
    const BenchSupport::Stopwatch stopwatch;
    movie.setRate(1);
    // A display of 60 refreshes a second takes the newest picture.
    uint64_t taken = 0;
    while (movie.currentTime() < playSeconds) {
        taken += movie.player()->takePicture() != nullptr;
        std::this_thread::sleep_for(std::chrono::microseconds(16667));
    }
    const Timing timing = stopwatch.elapsed();
    *pictures = taken;
    movie.cleanup();
    return timing;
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
    const Timing synced = BenchSupport::shellTiming(
        QStringLiteral("timeout -s INT %1 gst-launch-1.0 -q -e playbin uri=%2 flags=0x13 "
                       "video-sink='fakesink sync=true' audio-sink='fakesink sync=true' > /dev/null; true")
            .arg(playSeconds)
            .arg(uri));
    const Timing named = BenchSupport::shellTiming(
        QStringLiteral("gst-launch-1.0 -q playbin uri=%1 video-sink=fakesink audio-sink=fakesink > /dev/null").arg(uri));
    if (engine.failed() || synced.failed() || named.failed())
        return 1;
    std::printf("file: %s, %.0f s played\n", qPrintable(path), playSeconds);
    BenchSupport::printTimingHeader(52);
    BenchSupport::printTimingRow(52, "engine: playbin, UYVY appsink, pictures taken", engine);
    BenchSupport::printTimingRow(52, "gst-launch playbin, fakesinks synced, 20 s", synced);
    BenchSupport::printTimingRow(52, "gst-launch playbin, fakesinks (whole file, unsynced)", named);
    std::printf("pictures taken by the engine: %llu\n", static_cast<unsigned long long>(pictures));
    BenchSupport::printRatios("engine / playbin for the same 20 s:", engine, synced);
    std::printf("engine / named peer command: processor %.2f\n", engine.processor / named.processor);
    return 0;
}
