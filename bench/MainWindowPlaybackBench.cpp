// Plays 20 seconds of the 1080p front camera of the two-camera recording at
// normal speed in the movie view of the real main window, opened as the
// program opens a file, and prints the processor seconds, the buffer swaps
// and the pictures dropped, with the processor time of each kind of thread.
// In the same run it times the ffmpeg command that decodes the same stream
// in real time and scales it to the view's size without showing it, and
// prints the ratios. Run it under xvfb-run.
#include "Movie/ZMovie.h"
#include "Platform/NotificationCenter.h"
#include "Platform/UserDefaults.h"
#include "View/ZMovieLayer.h"
#include "View/ZMovieView.h"
#include "View/ZMovieViewLayer.h"
#include "support/BenchMainWindow.h"
#include "support/BenchRecording.h"
#include "support/InterposedFunction.h"
#include "support/ProcessorTime.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTimer>

#include <EGL/egl.h>
#include <GL/glx.h>

#include <atomic>
#include <cstdio>
#include <dlfcn.h>
#include <map>
#include <sys/resource.h>
#include <thread>

namespace {

const int playSeconds = 20;

// Every buffer swap of the process, whichever of GLX or EGL Qt draws with:
// the program exports these two functions, so they come before the GL
// library's own when Qt's plugins call them.
std::atomic<uint64_t> swaps{0};

template <typename Function>
Function realFunction(const char *name)
{
    return BenchSupport::interposedFunction<Function>(name, {"libGLX.so.0", "libGL.so.1", "libEGL.so.1"});
}

}

extern "C" void glXSwapBuffers(Display *display, GLXDrawable drawable)
{
    static const auto real = realFunction<void (*)(Display *, GLXDrawable)>("glXSwapBuffers");
    ++swaps;
    real(display, drawable);
}

extern "C" EGLBoolean eglSwapBuffers(EGLDisplay display, EGLSurface surface)
{
    static const auto real = realFunction<EGLBoolean (*)(EGLDisplay, EGLSurface)>("eglSwapBuffers");
    ++swaps;
    return real(display, surface);
}

namespace {

using TestSupport::processorSeconds;

// Processor seconds of each thread of this process, keyed by thread id, with
// the thread's name.
struct ThreadTime {
    QString name;
    double seconds = 0;
};

std::map<QString, ThreadTime> threadTimes()
{
    std::map<QString, ThreadTime> times;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    for (const QString &thread : QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat("/proc/self/task/" + thread + "/stat");
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        const qsizetype open = line.indexOf('('), close = line.lastIndexOf(')');
        if (open < 0 || close < open)
            continue;
        const QStringList fields = line.mid(close + 2).split(' ');
        if (fields.size() < 13)
            continue;
        // After the name: state, then utime and stime are the 12th and 13th.
        times[thread] = {line.mid(open + 1, close - open - 1), (fields[11].toDouble() + fields[12].toDouble()) / ticks};
    }
    return times;
}

// Sums the time threads used between two readings by their kinds: the main
// thread, the engine's threads (named as the program), and the others by
// their names without the digits that number threads of one kind.
std::map<QString, double> timeByKind(const std::map<QString, ThreadTime> &before,
                                     const std::map<QString, ThreadTime> &after)
{
    const QString mainThread = QString::number(getpid());
    std::map<QString, double> kinds;
    static const QRegularExpression digits("[0-9]+");
    for (const auto &[thread, time] : after) {
        const auto earlier = before.find(thread);
        const double used = time.seconds - (earlier == before.end() ? 0 : earlier->second.seconds);
        const QString kind = thread == mainThread ? QStringLiteral("main (events, layout, GL calls)")
                             : time.name == after.at(mainThread).name ? QStringLiteral("engine (decoders, reader)")
                                                                       : QString(time.name).replace(digits, "#");
        kinds[kind] += used;
    }
    return kinds;
}

struct PeerRun {
    double seconds = -1;
    double processor = 0;
    int pictures = 0;
    int dropped = 0;
};

// ffmpeg decodes the front camera at its own pace (-re) and scales each
// picture to the view's size, showing nothing.
PeerRun peerRun(const QString &path, const QSize &viewSize)
{
    const QStringList arguments{"-re", "-v", "error", "-nostats", "-progress", "pipe:1", "-i", path,
                                "-t", QString::number(playSeconds), "-map", "0:v:0", "-vf",
                                QStringLiteral("scale=%1:%2").arg(viewSize.width()).arg(viewSize.height()),
                                "-f", "null", "-"};
    const TestSupport::CommandTiming timing = TestSupport::timeCommand("ffmpeg", arguments, 120000);
    if (timing.seconds < 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", qPrintable(timing.output));
        return {};
    }
    const QString &output = timing.output;
    PeerRun run{timing.seconds, timing.processor};
    const auto last = [&](const char *key) {
        const QRegularExpression pattern(QStringLiteral("^%1=(\\d+)$").arg(key), QRegularExpression::MultilineOption);
        int value = 0;
        for (auto match = pattern.globalMatch(output); match.hasNext();)
            value = match.next().captured(1).toInt();
        return value;
    };
    run.pictures = last("frame");
    run.dropped = last("drop_frames");
    return run;
}

double ratio(double a, double b)
{
    return b > 0 ? a / b : 0;
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString path = TestSupport::benchRecording(argc, argv);
    if (path.isEmpty())
        return 1;
    // The main window lists and opens files named as the recorder names them.
    const QString recording = QDir(TestSupport::fixtureFolder()).filePath("inf0_bench_083000_0001_front.avi");
    QFile::remove(recording);
    if (!QFile::link(path, recording)) {
        std::fprintf(stderr, "cannot link %s to %s\n", qPrintable(recording), qPrintable(path));
        return 1;
    }

    // Launched with the file, the window lists it; a double click on its row
    // opens it.
    BenchSupport::BenchMainWindow program(app, {recording});
    AppController &controller = program.controller();
    MainWindow &mainWindow = program.window();
    controller.openCurrentPlaylistItem();
    ZMovieView *view = mainWindow.movieView();
    const bool playing = TestSupport::waitUntil(
        [&] { return controller.movie() && controller.movie()->rate() > 0 && view->rootLayer()->movie(); }, 60000);
    ZMovie *movie = controller.movie();
    if (!playing) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(path));
        return 1;
    }

    // The display posts one time notification for each picture it takes
    // from the engine; a picture taken but replaced before it was drawn is
    // dropped.
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<uint64_t> taken{0};
    auto &center = NotificationCenter::defaultCenter();
    ObserverRegistration timeObserver(
        center, center.addObserver(ZMovieCurrentTimeNotification, movie, [&](const Notification &) {
            if (std::this_thread::get_id() == mainThread)
                ++taken;
        }));
    const auto shown = [&] { return view->rootLayer()->movie() ? view->rootLayer()->movie()->picturesShown() : 0; };

    // Counted from one second in, so that opening the movie is not measured;
    // read before quitting, which closes the movie.
    const double movieFps = movie->fps();
    const QSize viewSize = view->size();
    double processor = 0, seconds = 0;
    uint64_t takenCount = 0, shownCount = 0, swapCount = 0;
    float viewFps = 0;
    std::map<QString, double> threads;
    QTimer::singleShot(1000, [&] {
        const double processorStart = processorSeconds(RUSAGE_SELF);
        const std::map<QString, ThreadTime> threadsStart = threadTimes();
        const uint64_t takenStart = taken, shownStart = shown(), swapsStart = swaps;
        QElapsedTimer played;
        played.start();
        QTimer::singleShot(playSeconds * 1000, [&, processorStart, threadsStart, takenStart, shownStart, swapsStart,
                                                played] {
            processor = processorSeconds(RUSAGE_SELF) - processorStart;
            threads = timeByKind(threadsStart, threadTimes());
            seconds = double(played.elapsed()) / 1000;
            shownCount = shown() - shownStart;
            takenCount = taken - takenStart;
            swapCount = swaps - swapsStart;
            viewFps = view->currentFps();
            timeObserver.reset();
            QApplication::quit();
        });
    });
    app.exec();

    const PeerRun peer = peerRun(path, viewSize);
    if (peer.seconds < 0)
        return 1;

    std::printf("file: %s (front camera %.0f pictures/s), view %dx%d of the main window\n", qPrintable(path),
                movieFps, viewSize.width(), viewSize.height());
    std::printf("program: played %.2f s at 1x\n", seconds);
    std::printf("  processor seconds: %.2f (%.0f %% of one core)\n", processor, processor * 100 / seconds);
    for (const auto &[kind, used] : threads) {
        if (used >= 0.05)
            std::printf("    %-34s %6.2f s\n", qPrintable(kind), used);
    }
    std::printf("  buffer swaps:      %llu (%.1f per second; the movie has %.0f pictures/s)\n",
                static_cast<unsigned long long>(swapCount), double(swapCount) / seconds, movieFps);
    std::printf("  pictures drawn:    %llu (%.1f per second; view's frame rate %.1f)\n",
                static_cast<unsigned long long>(shownCount), double(shownCount) / seconds, viewFps);
    std::printf("  pictures dropped:  %llu\n", static_cast<unsigned long long>(takenCount - shownCount));
    std::printf("peer: ffmpeg -re, decode and scale to %dx%d, no display: %.2f s\n", viewSize.width(),
                viewSize.height(), peer.seconds);
    std::printf("  processor seconds: %.2f\n", peer.processor);
    std::printf("  pictures:          %d, dropped %d\n", peer.pictures, peer.dropped);
    std::printf("program / peer: processor %.2f, wall time %.2f\n", ratio(processor, peer.processor),
                ratio(seconds, peer.seconds));
    std::printf("swaps per second / movie's pictures per second: %.2f\n", ratio(double(swapCount) / seconds, movieFps));
    return 0;
}
