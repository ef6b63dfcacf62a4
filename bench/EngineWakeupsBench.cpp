// Counts how often the engine's threads wake up (voluntary context switches
// in /proc/self/task/*/status) over 10 seconds of a paused movie and 10
// seconds of a playing one (the front camera shown, as after opening). The
// engine's threads are the ones the movie starts: the command thread, a
// decode thread per camera, FFmpeg's decoder threads and the audio output's
// thread when the file has sound. This program's main thread stands in for
// the display: it asks for a picture 60 times a second, and is not counted.
#include "Movie/ZMovie_FFMPEG.h"
#include "Platform/UserDefaults.h"
#include "support/BenchRecording.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>

namespace {

struct ThreadCount {
    QString name;
    long long switches = 0;
};

std::map<int, ThreadCount> threadSwitches()
{
    std::map<int, ThreadCount> counts;
    const QDir tasks("/proc/self/task");
    for (const QString &tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(tid) + "/status");
        if (!status.open(QIODevice::ReadOnly))
            continue;
        ThreadCount count;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Name:"))
                count.name = QString::fromUtf8(line.mid(5).trimmed());
            else if (line.startsWith("voluntary_ctxt_switches:"))
                count.switches = line.mid(24).trimmed().toLongLong();
        }
        counts[tid.toInt()] = count;
    }
    return counts;
}

// Asks for pictures at 60 Hz for `seconds` and prints the wake-ups per
// second of every thread not in `before`. Returns the highest rate of them.
double measure(ZMovie_FFmpeg &movie, const std::map<int, ThreadCount> &before, const char *title,
               double seconds)
{
    using Clock = std::chrono::steady_clock;
    const auto start = threadSwitches();
    const auto begin = Clock::now();
    auto next = begin;
    while (Clock::now() - begin < std::chrono::duration<double>(seconds)) {
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
        movie.nextImage(HostClock::system().now());
    }
    const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
    const auto end = threadSwitches();
    std::printf("%s (%.1f s):\n", title, elapsed);
    double highest = 0, total = 0;
    for (const auto &[tid, count] : end) {
        if (before.count(tid) || !start.count(tid))
            continue;
        const double rate = double(count.switches - start.at(tid).switches) / elapsed;
        highest = std::max(highest, rate);
        total += rate;
        std::printf("  %-18s %8.1f wake-ups/s\n", qPrintable(count.name), rate);
    }
    std::printf("  %-18s %8.1f wake-ups/s\n", "all engine threads", total);
    return highest;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settings;
    UserDefaults::standard().setStorageFolder(settings.path());
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : TestSupport::twoCameraRecording();
    if (path.isEmpty())
        return 1;
    const double seconds = 10;
    const auto before = threadSwitches();
    MovieInfo info;
    ZError error;
    const QUrl url = QUrl::fromLocalFile(path);
    ZMovie_FFmpeg movie;
    if (!ZMovie::getMovieInfo(info, url, &error) || !movie.initWithURL(url, info, false, &error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(error.description));
        return 1;
    }
    for (const auto &track : movie.audioTracks())
        track->setEnabled(true);
    const double fps = movie.fps() > 0 ? movie.fps() : 30;
    std::printf("%s: %zu cameras, %zu sound tracks, %.0f pictures a second\n", qPrintable(path),
                movie.videoTracks().size(), movie.audioTracks().size(), fps);
    // Paused on the first picture, as a movie is after opening.
    movie.gotoTime(0);
    const double paused = measure(movie, before, "paused", seconds);
    movie.setRate(1);
    const double playing = measure(movie, before, "playing", seconds);
    movie.cleanup();
    // One a picture, and one more for the second's edges.
    const double playingGoal = std::round(fps) + 1;
    std::printf("highest per thread: paused %.1f/s (goal <= 2), playing %.1f/s (goal <= %.0f, one per picture)\n",
                paused, playing, playingGoal);
    return paused <= 2 && playing <= playingGoal ? 0 : 2;
}
