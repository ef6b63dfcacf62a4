// Opens two-camera 1080p recordings of 1, 5 and 10 minutes (cards written by
// make_card) in the real main window by a double click on the recording's
// row, as the user opens one, and prints the time from the click to the
// first picture drawn. A heartbeat timer on the window's thread records the
// longest gap between its beats while the recording opens, while the camera
// is switched, while the volume slider is dragged and while the movie seeks:
// the longest time the window did not answer. In the same run it times the
// ffmpeg command that decodes the first picture of the same file, and prints
// the ratios. Run it under xvfb-run; give lengths in seconds to measure
// others ("main_window_open_bench 60 600").
#include "AppController.h"
#include "Dashcam/RecordingTableModel.h"
#include "Dashcam/RecordingTableView.h"
#include "DashcamArea.h"
#include "DashcamToolbar.h"
#include "Interface/TRSlider.h"
#include "Movie/ZMovie.h"
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "View/ZMovieLayer.h"
#include "View/ZMovieView.h"
#include "View/ZMovieViewLayer.h"
#include "support/BenchMainWindow.h"
#include "support/BenchTiming.h"
#include "support/GeneratedCard.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QEventLoop>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace {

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
        _longest = 0;
        _last = _clock.nsecsElapsed();
    }
    double longestGapMs() const { return double(_longest) / 1e6; }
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
        _longest = std::max(_longest, now - _last);
        _last = now;
        if (_check)
            _check();
    }

    QTimer _timer;
    QElapsedTimer _clock;
    qint64 _last = 0;
    qint64 _longest = 0;
    std::function<void()> _check;
};

struct Figures {
    int seconds = 0;
    qint64 bytes = 0;
    double firstPicture = -1;  // seconds from the double click
    double openStall = 0, cameraStall = 0, volumeStall = 0, seekStall = 0;  // ms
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

uint64_t picturesShown(ZMovieView *view)
{
    return view->rootLayer()->movie() ? view->rootLayer()->movie()->picturesShown() : 0;
}

// The first picture of the front camera, decoded by ffmpeg.
void timePeer(Figures &figures, const QString &recording)
{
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

    // The open, until a second after the first picture.
    heartbeat.reset();
    const double clicked = heartbeat.nowSeconds();
    doubleClickFirstRow(table);
    if (!heartbeat.runUntil([&] { return controller.movie() && picturesShown(view) > 0; }, 60000)) {
        std::fprintf(stderr, "%s: no picture\n", qPrintable(folder));
        return false;
    }
    figures.firstPicture = heartbeat.nowSeconds() - clicked;
    const QString recording = controller.movie()->url().toLocalFile();
    figures.bytes = QFileInfo(recording).size();
    heartbeat.runFor(1000);
    figures.openStall = heartbeat.longestGapMs();

    // The rear camera, chosen on the toolbar; the switch follows half a
    // second later.
    heartbeat.reset();
    window.dashcamToolbar().mBtn2Ch->click();
    heartbeat.runFor(1500);
    figures.cameraStall = heartbeat.longestGapMs();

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
    figures.volumeStall = heartbeat.longestGapMs();

    // A seek ten seconds on, by the window's button.
    heartbeat.reset();
    window.nextSeekButton()->click();
    heartbeat.runFor(1000);
    figures.seekStall = heartbeat.longestGapMs();

    controller.closeMovie();
    timePeer(figures, recording);
    return true;
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::vector<int> lengths;
    for (int i = 1; i < argc; ++i)
        lengths.push_back(QString::fromLocal8Bit(argv[i]).toInt());
    if (lengths.empty())
        lengths = {60, 300, 600};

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
                "seeks; peer: ffmpeg decoding the first picture of the same file\n");
    for (const Figures &f : all) {
        std::printf("%4d s recording, %.0f MB:\n", f.seconds, double(f.bytes) / 1e6);
        std::printf("  program: first picture %.3f s; longest stall: open %.1f ms, camera switch %.1f ms, "
                    "volume drag %.1f ms, seek %.1f ms\n",
                    f.firstPicture, f.openStall, f.cameraStall, f.volumeStall, f.seekStall);
        std::printf("  peer:    first picture %.3f s wall, %.3f s processor\n", f.peerSeconds, f.peerProcessor);
        std::printf("  program / peer wall time: %.2f\n", f.peerSeconds > 0 ? f.firstPicture / f.peerSeconds : 0);
    }
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak memory of the program: %.0f MB\n", double(usage.ru_maxrss) / 1024);
    return 0;
}
