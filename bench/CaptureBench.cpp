// Captures the current 1080p picture of the two-camera recording, paused at
// 5 s in a 1920x1080 movie view, and saves it 50 times as PNG and 50 times
// as JPEG; in the same run ffmpeg extracts the picture at 5 s as PNG and as
// JPEG the same number of times. Prints the time of one capture, from the
// command to the closed file, against one ffmpeg extraction (wall time and
// processor time), with their ratios. Run it under xvfb-run with a screen
// of at least 1920x1080.
#include "Movie/ZMovie_FFMPEG.h"
#include "Platform/UserDefaults.h"
#include "ZMovieLayer.h"
#include "ZMovieView.h"
#include "ZMovieViewLayer.h"
#include "support/BenchRecording.h"
#include "support/ProcessorTime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <sys/resource.h>

namespace {

const int repeats = 50;

struct Timing {
    double wall = 0, processor = 0;   // seconds per run
};

Timing timeCaptures(ZMovieView &view, int format, const QString &folder)
{
    view.setCaptureFormat(format);
    QElapsedTimer wall;
    const double processorStart = TestSupport::processorSeconds(RUSAGE_SELF);
    wall.start();
    for (int i = 0; i < repeats; ++i) {
        if (!view.writeCurrentImage(false, folder)) {
            std::fprintf(stderr, "capture %d in format %d failed\n", i, format);
            return {-1, 0};
        }
    }
    return {double(wall.nsecsElapsed()) / 1e9 / repeats,
            (TestSupport::processorSeconds(RUSAGE_SELF) - processorStart) / repeats};
}

Timing timeFfmpeg(const QString &path, const QString &output)
{
    Timing total;
    for (int i = 0; i < repeats; ++i) {
        const TestSupport::CommandTiming run = TestSupport::timeCommand(
            "ffmpeg", {"-v", "error", "-ss", "5", "-i", path, "-frames:v", "1", "-y", output});
        if (run.seconds < 0) {
            std::fprintf(stderr, "ffmpeg failed: %s\n", qPrintable(run.output));
            return {-1, 0};
        }
        total.wall += run.seconds / repeats;
        total.processor += run.processor / repeats;
    }
    return total;
}

void printRow(const char *format, const Timing &capture, const Timing &ffmpeg)
{
    std::printf("%-5s capture %7.1f ms wall %7.1f ms processor | ffmpeg %7.1f ms wall %7.1f ms processor | "
                "ratio wall %.2f processor %.2f\n",
                format, capture.wall * 1000, capture.processor * 1000, ffmpeg.wall * 1000, ffmpeg.processor * 1000,
                capture.wall / ffmpeg.wall, capture.processor / ffmpeg.processor);
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir settings, folder;
    UserDefaults::standard().setStorageFolder(settings.path());
    const QString path = TestSupport::benchRecording(argc, argv);
    if (path.isEmpty())
        return 1;
    ZMovie_FFmpeg movie;
    if (!TestSupport::openBenchMovie(movie, path))
        return 1;
    ZMovieView view;
    view.resize(1920, 1080);
    view.show();
    if (!QTest::qWaitForWindowExposed(&view))
        return 1;
    view.hideLogo();
    view.setMovie(&movie);
    movie.gotoTime(5);
    if (!QTest::qWaitFor([&] { return view.rootLayer()->movie()->picturesShown() > 0; }, 30000)
        || view.grabFramebuffer().size() != QSize(1920, 1080)) {
        std::fprintf(stderr, "no 1920x1080 picture shown (is the screen large enough?)\n");
        return 1;
    }
    const QImage first = view.getCurrentImage(false);
    std::printf("file: %s, picture at 5 s, capture %dx%d, %d captures of each format\n", qPrintable(path),
                first.width(), first.height(), repeats);

    const Timing png = timeCaptures(view, 2, folder.path());
    const Timing jpeg = timeCaptures(view, 1, folder.path());
    const Timing ffmpegPng = timeFfmpeg(path, folder.filePath("ffmpeg.png"));
    const Timing ffmpegJpeg = timeFfmpeg(path, folder.filePath("ffmpeg.jpg"));
    view.setMovie(nullptr);
    movie.cleanup();
    if (png.wall < 0 || jpeg.wall < 0 || ffmpegPng.wall < 0 || ffmpegJpeg.wall < 0)
        return 1;
    printRow("PNG", png, ffmpegPng);
    printRow("JPEG", jpeg, ffmpegJpeg);
    return 0;
}
