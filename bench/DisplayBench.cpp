// Plays the 1080p front camera of the two-camera recording in the movie view
// for 20 seconds and prints the pictures shown, the pictures dropped (taken
// from the engine as due but replaced by a newer one before they were drawn)
// and the main thread's processor time per shown picture. Run it under
// xvfb-run.
#include "Movie/ZMovie_FFMPEG.h"
#include "Platform/NotificationCenter.h"
#include "View/ZMovieLayer.h"
#include "View/ZMovieView.h"
#include "View/ZMovieViewLayer.h"
#include "support/BenchMovie.h"
#include "support/BenchRecording.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <thread>
#include <time.h>

namespace {

const int playSeconds = 20;

double mainThreadProcessorSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const BenchSupport::BenchSettings settings;
    const QString path = TestSupport::benchRecording(argc, argv);
    if (path.isEmpty())
        return 1;
    ZMovie_FFmpeg movie;
    if (!BenchSupport::openBenchMovie(movie, path))
        return 1;

    // The display posts one time notification for each picture it takes.
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<uint64_t> taken{0};
    auto &center = NotificationCenter::defaultCenter();
    ObserverRegistration timeObserver(
        center, center.addObserver(ZMovieCurrentTimeNotification, &movie, [&](const Notification &) {
            if (std::this_thread::get_id() == mainThread)
                ++taken;
        }));

    ZMovieView view;
    view.resize(960, 540);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;
    view.hideLogo();
    view.setMovie(&movie);
    movie.setRate(1);

    // Count from one second in, so that starting the decoders is not measured.
    double processorStart = 0;
    uint64_t takenStart = 0, shownStart = 0;
    QElapsedTimer played;
    const auto shown = [&] { return view.rootLayer()->movie()->picturesShown(); };
    QTimer::singleShot(1000, [&] {
        processorStart = mainThreadProcessorSeconds();
        played.start();
        takenStart = taken;
        shownStart = shown();
        QTimer::singleShot(playSeconds * 1000, &app, &QApplication::quit);
    });
    app.exec();

    const double processor = mainThreadProcessorSeconds() - processorStart;
    const double seconds = double(played.elapsed()) / 1000;
    const uint64_t shownCount = shown() - shownStart;
    const uint64_t takenCount = taken - takenStart;
    const float fps = view.currentFps();
    view.setMovie(nullptr);
    movie.cleanup();

    std::printf("file: %s (front camera %.0f pictures/s), view %dx%d, display refresh %.0f Hz\n",
                qPrintable(path), movie.fps(), view.width(), view.height(), view.displayLink().refreshRate());
    std::printf("played for %.2f s\n", seconds);
    std::printf("pictures shown:   %llu (%.1f per second; view's frame rate %.1f)\n",
                static_cast<unsigned long long>(shownCount), double(shownCount) / seconds, fps);
    std::printf("pictures dropped: %llu\n", static_cast<unsigned long long>(takenCount - shownCount));
    std::printf("main-thread processor time per shown picture: %.2f ms\n",
                shownCount ? processor * 1000 / double(shownCount) : 0.0);
    return 0;
}
