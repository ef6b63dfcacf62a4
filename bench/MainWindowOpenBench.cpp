// Opens two-camera 1080p recordings of 1, 5 and 10 minutes (cards written by
// make_card) in the real main window by a double click on the recording's
// row, as the user opens one, and prints the time from the click to the
// first picture drawn. A heartbeat timer on the window's thread records the
// longest gap between its beats while the recording opens, while the camera
// is switched, while the volume slider is dragged, while the movie seeks and
// while the playing movie is closed:
// the longest time the window did not answer, and how that time went: its
// thread running, ready but waiting for a processor the machine gave to
// others, or blocked. In the same run it times the
// ffmpeg command that decodes the first picture of the same file, and prints
// the ratios. Run it under xvfb-run; give lengths in seconds to measure
// others ("main_window_open_bench 60 600"). With --cold, the card's files
// are dropped from the page cache before the double click and before the
// peer's run, as a card read for the first time. With ZELVIK_BENCH_TRACE set it
// also prints the program's log lines, debug ones included, each with its
// time from the double click and its thread, to show where the time goes.
#include "AppController.h"
#include "Dashcam/RecordingTableModel.h"
#include "Dashcam/RecordingTableView.h"
#include "DashcamArea.h"
#include "DashcamToolbar.h"
#include "Interface/TRSlider.h"
#include "Movie/ZMovie.h"
#include "Platform/Localization.h"
#include "Platform/SystemLog.h"
#include "Platform/UserDefaults.h"
#include "View/ZMovieLayer.h"
#include "View/ZMovieView.h"
#include "View/ZMovieViewLayer.h"
#include "support/BenchMainWindow.h"
#include "support/BenchTiming.h"
#include "support/GeneratedCard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <ctime>
#include <cstdlib>
#include <fcntl.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <sys/syscall.h>
#include <utility>
#include <vector>

namespace {

// The log lines with their time from the last double click and their
// thread, on stderr.
class Trace {
public:
    Trace()
    {
        _clock.start();
        const auto print = [this](const QString &line) { note(line); };
        setLogSink(print);
        setDebugLogSink(print);
    }
    ~Trace()
    {
        setLogSink({});
        setDebugLogSink({});
    }
    // Also notes the monotonic clock's reading, by which a profile taken
    // with that clock ("perf record -k CLOCK_MONOTONIC") is cut.
    void clicked()
    {
        _clicked = _clock.nsecsElapsed();
        timespec now;
        clock_gettime(CLOCK_MONOTONIC, &now);
        note(QStringLiteral("double click at monotonic %1 s").arg(double(now.tv_sec) + now.tv_nsec / 1e9, 0, 'f', 6));
    }
    void note(const QString &line)
    {
        std::fprintf(stderr, "%8.3f %6ld %s\n", double(_clock.nsecsElapsed() - _clicked.load()) / 1e9,
                     long(syscall(SYS_gettid)), qUtf8Printable(line));
    }

private:
    QElapsedTimer _clock;
    std::atomic<qint64> _clicked{0};
};

std::unique_ptr<Trace> trace;
// The card's files are read from the disk, not from the page cache.
bool coldCache = false;

// A gap between heartbeats: how much of it the window's thread ran on a
// processor, how much it was ready but waited for one (the machine ran
// other work), and the rest it was blocked (waiting for a lock, the disk,
// the display server).
struct Stall {
    double ms = 0;
    double processorMs = 0;
    double readyMs = 0;
    double blockedMs() const { return std::max(0.0, ms - processorMs - readyMs); }
};

// The scheduler's account of the calling thread: nanoseconds run and
// nanoseconds waited, ready, for a processor.
struct ThreadTimes {
    qint64 running = 0;
    qint64 ready = 0;
};

// Read without stdio, whose list lock other threads' logging holds.
ThreadTimes threadTimes()
{
    ThreadTimes times;
    const int file = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return times;
    char text[128];
    const ssize_t length = ::read(file, text, sizeof text - 1);
    ::close(file);
    if (length <= 0)
        return times;
    text[length] = '\0';
    long long running = 0, ready = 0;
    if (std::sscanf(text, "%lld %lld", &running, &ready) == 2)
        times = {running, ready};
    return times;
}
// Gaps longer than this are traced when they end.
constexpr qint64 kTracedStallNs = 10'000'000;

// Beats every 2 ms on the window's thread; the longest gap since the last
// reset is how long the thread was kept from its events. Each beat also
// checks the condition the bench waits for.
class Heartbeat {
public:
    Heartbeat()
    {
        _timer.setTimerType(Qt::PreciseTimer);
        _timer.setInterval(2);
        QObject::connect(&_timer, &QTimer::timeout, [this] { beat(); });
        _clock.start();
        _timer.start();
    }
    void reset()
    {
        _longest = {};
        _busiest = {};
        _last = _clock.nsecsElapsed();
        _lastTimes = threadTimes();
    }
    Stall longestGap() const { return _longest; }
    // The gap in which the thread ran longest: its own work between beats.
    Stall busiestGap() const { return _busiest; }
    double nowSeconds() const { return double(_clock.nsecsElapsed()) / 1e9; }

    // Runs the event loop until the condition holds (checked at each beat);
    // false when it did not within the time.
    bool runUntil(const std::function<bool()> &condition, int timeoutMs)
    {
        QEventLoop loop;
        bool held = false;
        _check = [&] {
            if (condition()) {
                held = true;
                loop.quit();
            }
        };
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        _check = nullptr;
        return held;
    }
    void runFor(int ms)
    {
        const double end = nowSeconds() + ms / 1000.0;
        runUntil([&] { return nowSeconds() >= end; }, ms + 1000);
    }

private:
    void beat()
    {
        const qint64 now = _clock.nsecsElapsed();
        const ThreadTimes times = threadTimes();
        const Stall gap{double(now - _last) / 1e6, double(times.running - _lastTimes.running) / 1e6,
                        double(times.ready - _lastTimes.ready) / 1e6};
        if (trace && now - _last > kTracedStallNs)
            trace->note(QStringLiteral("window thread stalled %1 ms: %2 running, %3 ready, %4 blocked")
                            .arg(gap.ms, 0, 'f', 1)
                            .arg(gap.processorMs, 0, 'f', 1)
                            .arg(gap.readyMs, 0, 'f', 1)
                            .arg(gap.blockedMs(), 0, 'f', 1));
        if (gap.ms > _longest.ms)
            _longest = gap;
        if (gap.processorMs > _busiest.processorMs)
            _busiest = gap;
        _last = now;
        _lastTimes = times;
        if (_check)
            _check();
        // Qt's GLib event dispatcher runs timers at idle priority from one
        // firing until a posted event is delivered, and at idle priority its
        // poll does not wake for the next timer: the beat would wait for
        // some other event, and that sleep, in which the window answers at
        // once, would count as a stall. A posted no-op puts the timers back.
        QMetaObject::invokeMethod(&_timer, [] {}, Qt::QueuedConnection);
    }

    QTimer _timer;
    QElapsedTimer _clock;
    qint64 _last = 0;
    ThreadTimes _lastTimes;
    Stall _longest;
    Stall _busiest;
    std::function<void()> _check;
};

struct Figures {
    int seconds = 0;
    qint64 bytes = 0;
    double firstPicture = -1;  // seconds from the double click
    double firstPictureProcessor = 0;  // the program's processor seconds meanwhile
    double gpsShown = -1;      // seconds from the double click to the GPS records shown
    double recordsShown = -1;  // seconds from the double click to the G-sensor graph drawn
    double playing = -1;       // seconds from the double click to the second picture shown
    // The longest gap and the busiest of each action.
    std::pair<Stall, Stall> openStall, cameraStall, volumeStall, seekStall, closeStall;
    double peerSeconds = -1, peerProcessor = 0;
};

void doubleClickFirstRow(RecordingTableView *view)
{
    const QModelIndex index = view->recordingModel()->index(0);
    view->scrollTo(index);
    const QPoint point = view->visualRect(index).center();
    QMouseEvent click(QEvent::MouseButtonDblClick, point, view->viewport()->mapToGlobal(point), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &click);
}

// Processor seconds of the whole program, all its threads.
double processorSeconds()
{
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

uint64_t picturesShown(ZMovieView *view)
{
    return view->rootLayer()->movie() ? view->rootLayer()->movie()->picturesShown() : 0;
}

// Drops the files' pages from the page cache (their clean ones: the card
// is not written to).
void dropFromPageCache(const QString &folder)
{
    for (const QFileInfo &file : QDir(folder).entryInfoList(QDir::Files)) {
        const int fd = ::open(QFile::encodeName(file.filePath()).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            continue;
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    }
}

// The first picture of the front camera, decoded by ffmpeg.
void timePeer(Figures &figures, const QString &recording)
{
    if (coldCache)
        dropFromPageCache(QFileInfo(recording).path());
    const BenchSupport::Timing timing = BenchSupport::commandTiming(
        "ffmpeg", {"-v", "error", "-i", recording, "-map", "0:v:0", "-frames:v", "1", "-f", "null", "-"});
    figures.peerSeconds = timing.seconds;
    figures.peerProcessor = timing.processor;
}

bool measure(Figures &figures, AppController &controller, MainWindow &window, Heartbeat &heartbeat)
{
    const TestSupport::CardFixture card(QStringLiteral("bench-open-%1s").arg(figures.seconds),
                                        {"--per-kind", "1", "--seconds", QString::number(figures.seconds),
                                         "--front-size", "1920x1080", "--rear-size", "1280x720"});
    const QString folder = card.path();
    if (folder.isEmpty())
        return false;
    controller.closeMovie();
    controller.openFiles({folder});
    RecordingTableView *table = window.dashcamArea()->recordingTable();
    if (!heartbeat.runUntil([&] { return table->recordingModel()->rowCount() > 0; }, 60000)) {
        std::fprintf(stderr, "%s lists no recording\n", qPrintable(folder));
        return false;
    }
    heartbeat.runFor(500);
    ZMovieView *view = window.movieView();
    if (coldCache)
        dropFromPageCache(folder);

    // The open, until a second after the first picture.
    heartbeat.reset();
    const double clicked = heartbeat.nowSeconds();
    const double processorAtClick = processorSeconds();
    if (trace)
        trace->clicked();
    doubleClickFirstRow(table);
    if (!heartbeat.runUntil([&] { return controller.movie() && picturesShown(view) > 0; }, 60000)) {
        std::fprintf(stderr, "%s: no picture\n", qPrintable(folder));
        return false;
    }
    figures.firstPicture = heartbeat.nowSeconds() - clicked;
    figures.firstPictureProcessor = processorSeconds() - processorAtClick;
    if (trace)
        trace->note(QStringLiteral("first picture seen by the bench"));
    const QString recording = controller.movie()->url().toLocalFile();
    figures.bytes = QFileInfo(recording).size();
    const auto recordsShown = [&] { return !controller.dashcamSession().recordingData().gSensor.empty(); };
    const auto playing = [&] { return picturesShown(view) > 1; };
    const auto noteTimes = [&] {
        if (figures.gpsShown < 0 && !controller.dashcamSession().recordingData().gps.empty())
            figures.gpsShown = heartbeat.nowSeconds() - clicked;
        if (figures.recordsShown < 0 && recordsShown())
            figures.recordsShown = heartbeat.nowSeconds() - clicked;
        if (figures.playing < 0 && playing())
            figures.playing = heartbeat.nowSeconds() - clicked;
    };
    heartbeat.runUntil([&] {
        noteTimes();
        return heartbeat.nowSeconds() - clicked >= figures.firstPicture + 1;
    }, 60000);
    figures.openStall = {heartbeat.longestGap(), heartbeat.busiestGap()};
    heartbeat.runUntil([&] {
        noteTimes();
        return figures.recordsShown >= 0 && figures.playing >= 0;
    }, 60000);

    // The rear camera, chosen on the toolbar; the switch follows half a
    // second later.
    heartbeat.reset();
    window.dashcamToolbar().mBtn2Ch->click();
    heartbeat.runFor(1500);
    figures.cameraStall = {heartbeat.longestGap(), heartbeat.busiestGap()};

    // The volume slider dragged from its left end to its right in a second.
    TRSlider *slider = window.volumeSlider();
    const int y = slider->height() / 2;
    heartbeat.reset();
    QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, QPoint(2, y));
    for (int step = 1; step <= 50; ++step) {
        heartbeat.runFor(20);
        QMouseEvent move(QEvent::MouseMove, QPointF(2 + (slider->width() - 4) * step / 50.0, y),
                         slider->mapToGlobal(QPointF(2 + (slider->width() - 4) * step / 50.0, y)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slider, &move);
    }
    QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, QPoint(slider->width() - 2, y));
    heartbeat.runFor(1000);
    figures.volumeStall = {heartbeat.longestGap(), heartbeat.busiestGap()};

    // A seek ten seconds on, by the window's button.
    heartbeat.reset();
    window.nextSeekButton()->click();
    heartbeat.runFor(1000);
    figures.seekStall = {heartbeat.longestGap(), heartbeat.busiestGap()};

    // The playing movie closed, as the toolbar's stop button closes it.
    heartbeat.reset();
    controller.closeMovie();
    heartbeat.runFor(1000);
    figures.closeStall = {heartbeat.longestGap(), heartbeat.busiestGap()};

    timePeer(figures, recording);
    return true;
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<int> lengths;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == QLatin1String("--cold"))
            coldCache = true;
        else
            lengths.push_back(argument.toInt());
    }
    if (lengths.empty())
        lengths = {60, 300, 600};

    if (!qEnvironmentVariableIsEmpty("ZELVIK_BENCH_TRACE"))
        trace = std::make_unique<Trace>();
    BenchSupport::BenchMainWindow program(app);
    AppController &controller = program.controller();
    MainWindow &mainWindow = program.window();
    Heartbeat heartbeat;
    heartbeat.runUntil([&] { return mainWindow.isVisible(); }, 30000);

    std::vector<Figures> all;
    for (const int seconds : lengths) {
        Figures figures;
        figures.seconds = seconds;
        if (!measure(figures, controller, mainWindow, heartbeat))
            return 1;
        all.push_back(figures);
    }

    std::printf("double click on a recording's row to its first picture in the main window, and the longest\n"
                "time the window's thread did not answer (heartbeat every 2 ms) while it opens (to 1 s after\n"
                "the first picture), while the camera switches, while the volume slider is dragged, while it\n"
                "seeks, while it is closed playing; peer: ffmpeg decoding the first picture of the same file\n");
    if (coldCache)
        std::printf("the card's files dropped from the page cache before the double click and the peer\n");
    for (const Figures &f : all) {
        std::printf("%4d s recording, %.0f MB:\n", f.seconds, double(f.bytes) / 1e6);
        std::printf("  program: first picture %.3f s wall, %.3f s processor; playing at %.3f s; GPS data shown at "
                    "%.3f s, G-sensor graph at %.3f s\n", f.firstPicture, f.firstPictureProcessor, f.playing,
                    f.gpsShown, f.recordsShown);
        const std::pair<const char *, std::pair<Stall, Stall>> stalls[] = {
            {"open", f.openStall}, {"camera switch", f.cameraStall}, {"volume drag", f.volumeStall},
            {"seek", f.seekStall}, {"close", f.closeStall}};
        for (const auto &[action, stall] : stalls)
            std::printf("  longest stall, %s: %.1f ms (running %.1f, ready for a processor %.1f, blocked %.1f); "
                        "busiest: %.1f ms running in a gap of %.1f ms\n",
                        action, stall.first.ms, stall.first.processorMs, stall.first.readyMs,
                        stall.first.blockedMs(), stall.second.processorMs, stall.second.ms);
        std::printf("  peer:    first picture %.3f s wall, %.3f s processor\n", f.peerSeconds, f.peerProcessor);
        std::printf("  program / peer wall time: %.2f, processor time: %.2f\n",
                    f.peerSeconds > 0 ? f.firstPicture / f.peerSeconds : 0,
                    f.peerProcessor > 0 ? f.firstPictureProcessor / f.peerProcessor : 0);
    }
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory of the program: %.0f MB\n", double(usage.ru_maxrss) / 1024);
    double load = 0;
    if (getloadavg(&load, 1) == 1)
        std::printf("machine load over the last minute: %.1f on %u processors\n", load,
                    std::thread::hardware_concurrency());
    trace.reset();
    return 0;
}
