// Captures the current 1080p picture of the two-camera recording, paused at
// 5 s in a 1920x1080 movie view, and saves it 50 times as PNG and 50 times
// as JPEG; in the same run ffmpeg extracts the picture at 5 s as PNG and as
// JPEG the same number of times. Prints the time of one capture, from the
// command to the closed file, against one ffmpeg extraction (wall time and
// processor time), with their ratios. Run it under xvfb-run with a screen
// of at least 1920x1080.
#include "Movie/ZMovie_FFMPEG.h"
#include "View/ZMovieLayer.h"
#include "View/ZMovieView.h"
#include "View/ZMovieViewLayer.h"
#include "support/BenchMovie.h"
#include "support/BenchRecording.h"
#include "support/BenchTiming.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

namespace {

using BenchSupport::Timing;

const int repeats = 50;

// Seconds per capture.
Timing timeCaptures(ZMovieView &view, int format, const QString &folder)
{
    view.setCaptureFormat(format);
    const BenchSupport::Stopwatch stopwatch;
    for (int i = 0; i < repeats; ++i) {
        if (!view.writeCurrentImage(false, folder)) {
            std::fprintf(stderr, "capture %d in format %d failed\n", i, format);
            return {};
        }
    }
    const Timing total = stopwatch.elapsed();
    return {total.seconds / repeats, total.processor / repeats};
}

// Seconds per extraction.
Timing timeFfmpeg(const QString &path, const QString &output)
{
    Timing total{0, 0};
    for (int i = 0; i < repeats; ++i) {
        const Timing run = BenchSupport::commandTiming(
            "ffmpeg", {"-v", "error", "-ss", "5", "-i", path, "-frames:v", "1", "-y", output});
        if (run.failed())
            return {};
        total.seconds += run.seconds / repeats;
        total.processor += run.processor / repeats;
    }
    return total;
}

void printRow(const char *format, const Timing &capture, const Timing &ffmpeg)
{
    std::printf("%-5s capture %7.1f ms wall %7.1f ms processor | ffmpeg %7.1f ms wall %7.1f ms processor | "
                "ratio wall %.2f processor %.2f\n",
                format, capture.seconds * 1000, capture.processor * 1000, ffmpeg.seconds * 1000,
                ffmpeg.processor * 1000, capture.seconds / ffmpeg.seconds, capture.processor / ffmpeg.processor);
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const BenchSupport::BenchSettings settings;
    QTemporaryDir folder;
    const QString path = TestSupport::benchRecording(argc, argv);
    if (path.isEmpty())
        return 1;
    ZMovie_FFmpeg movie;
    if (!BenchSupport::openBenchMovie(movie, path))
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
    if (png.failed() || jpeg.failed() || ffmpegPng.failed() || ffmpegJpeg.failed())
        return 1;
    printRow("PNG", png, ffmpegPng);
    printRow("JPEG", jpeg, ffmpegJpeg);
    return 0;
}
