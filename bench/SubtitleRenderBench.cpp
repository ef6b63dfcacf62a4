// Renders a two-line cue with outline and shadow (blur 2, darkness 5) for a
// picture 1920 wide 1,000 times and prints the time per image; then plays
// 60 s of a track with a cue every 2 s against its render thread, asking
// for the image at every 60 Hz tick as the display does, and prints the
// longest texImageAtTime call by the wall clock and by the calling thread's
// processor time. Goals: an image well under one 60 Hz frame (16.7 ms) on
// one core; every texImageAtTime under 1 ms. The peer is ffmpeg's subtitles
// filter (libass) burning as many one-frame events of the same cue,
// outlined, shadowed and blurred, into 1920-wide frames; each event, ours
// and the peer's, carries its number, so that every image is made afresh
// rather than reused. Run it on one core (taskset -c 0): the peer inherits
// the affinity.
#include "Subtitle/ZSubtitle.h"
#include "View/ZMovieOSD.h"
#include "support/BenchTiming.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

namespace {

std::shared_ptr<ZMovieOSD> styledRenderer(double width)
{
    auto osd = std::make_shared<ZMovieOSD>();
    osd->initTextRendering();
    osd->setFontName(QStringLiteral("DejaVu Sans"), 24);
    osd->setStrokeWidth(4);
    osd->setShadowBlur(2);
    osd->setShadowOffset(1);
    osd->setShadowDarkness(5);
    const QRectF rect(0, 0, width, width * 9 / 16);
    osd->setViewBounds(rect, rect, 0);
    return osd;
}

BenchSupport::Timing benchRendering(int count)
{
    const std::shared_ptr<ZMovieOSD> osd = styledRenderer(1920);
    ZTextAttributes italic;
    italic.markers.insert(QString::fromLatin1(ZFontItalicAttributeName));
    const BenchSupport::Stopwatch stopwatch;
    QSize size;
    for (int i = 0; i < count; ++i) {
        ZAttributedString cue(QStringLiteral("The first line of a subtitle cue %1\n").arg(i));
        cue.append(QStringLiteral("and its second, in italics"), italic);
        size = osd->makeTexImageForString(cue).size();
    }
    const BenchSupport::Timing timing = stopwatch.elapsed();
    std::printf("cue image %dx%d at 1920 wide, %d times: %.3f ms wall, %.3f ms processor per image "
                "(goal well under 16.7 ms)\n",
                size.width(), size.height(), count, timing.seconds * 1000 / count, timing.processor * 1000 / count);
    return timing;
}

// The same cue at the same sizes (24 points at 640 wide is 72 at 1920; the
// outline 4 % of it; shadow offset and blur 3) as an ASS script of count
// events of one frame each at 25 frames a second, burnt in by ffmpeg.
BenchSupport::Timing benchPeer(int count)
{
    QTemporaryDir folder;
    const QString script = folder.filePath(QStringLiteral("cue.ass"));
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray text = "[Script Info]\nScriptType: v4.00+\nPlayResX: 1920\nPlayResY: 1080\n\n[V4+ Styles]\n"
                      "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
                      "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
                      "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
                      "Style: Default,DejaVu Sans,72,&H00FFFFFF,&H00FFFFFF,&H00000000,&H00000000,0,0,0,0,100,100,0,0,"
                      "1,1.44,3,2,10,10,10,1\n\n[Events]\n"
                      "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    for (int i = 0; i < count; ++i) {
        const auto time = [](int frame) {
            const int centis = frame * 4;
            return QString::asprintf("0:%02d:%02d.%02d", centis / 6000, centis / 100 % 60, centis % 100);
        };
        text += QStringLiteral("Dialogue: 0,%1,%2,Default,,0,0,0,,{\\blur3}The first line of a subtitle cue %3\\N"
                               "{\\i1}and its second, in italics\n")
                    .arg(time(i), time(i + 1))
                    .arg(i)
                    .toUtf8();
    }
    file.write(text);
    file.close();
    const BenchSupport::Timing timing = BenchSupport::commandTiming(
        "ffmpeg", {"-v", "error", "-threads", "1", "-filter_threads", "1", "-f", "lavfi", "-i",
                   QStringLiteral("color=c=black:s=1920x1080:r=25:d=%1").arg(count / 25.0), "-vf",
                   QStringLiteral("subtitles=%1").arg(script), "-f", "null", "-"});
    if (!timing.failed())
        std::printf("ffmpeg subtitles filter, %d frames of a fresh cue at 1920 wide: %.3f ms wall, %.3f ms "
                    "processor per frame\n",
                    count, timing.seconds * 1000 / count, timing.processor * 1000 / count);
    return timing;
}

// The processor time of the calling thread, in seconds.
double threadProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The longest and the total wall and thread processor times of calls.
struct CallTimes {
    double longestWall = 0, longestProcessor = 0, totalWall = 0, totalProcessor = 0;

    // Runs the call and adds its times; returns its wall time.
    template <typename Call>
    double time(Call &&call)
    {
        QElapsedTimer wallTimer;
        wallTimer.start();
        const double processorStart = threadProcessorSeconds();
        call();
        const double processor = threadProcessorSeconds() - processorStart;
        const double wall = wallTimer.nsecsElapsed() / 1e9;
        longestWall = std::max(longestWall, wall);
        longestProcessor = std::max(longestProcessor, processor);
        totalWall += wall;
        totalProcessor += processor;
        return wall;
    }
};

// Each call timed by the wall clock and by this thread's processor time: a
// long wall time with a short processor time is the thread waiting (held by
// a lock or put off by another thread on its core), a long processor time
// is work done in the call, or time the machine took from the thread and
// counted to it (interrupts, a virtual machine's host). A control, a fixed
// computation about as long as the mean call, is timed the same way at
// every tick and shows what the machine does to any call.
void benchDisplayLookups()
{
    ZSubtitle track{QUrl()};
    for (int i = 0; i < 30; ++i)
        track.addString(ZAttributedString(QStringLiteral("Cue number %1\nwith a second line").arg(i)), 2.0f * i,
                        2.0f * i + 1.5f);
    track.setMovieOSD(styledRenderer(1920));
    track.startRenderThread();
    constexpr double PlaySeconds = 60, TickRate = 60;
    constexpr int ControlSteps = 2000;
    CallTimes calls, controls;
    double longestWaking = 0;
    int ticks = 0, shown = 0, slowCalls = 0, playIndex = -1;
    const auto start = std::chrono::steady_clock::now();
    for (; ticks < int(PlaySeconds * TickRate); ++ticks) {
        std::this_thread::sleep_until(start + std::chrono::duration<double>(ticks / TickRate));
        bool rendering = false;
        QImage image;
        const double wall =
            calls.time([&] { image = track.texImageAtTime(float(ticks / TickRate), false, &rendering); });
        slowCalls += wall > 0.001;
        // The cue at or next after the time changes half a second before
        // each cue begins (when the last one ends); that call wakes the
        // render thread, which then makes the images ahead.
        if (const int index = int((ticks / TickRate + 0.5) / 2); index != playIndex) {
            playIndex = index;
            longestWaking = std::max(longestWaking, wall);
        }
        shown += !image.isNull();
        controls.time([] {
            volatile double sum = 0;
            for (int k = 0; k < ControlSteps; ++k)
                sum = sum + k;
        });
    }
    track.quitRenderThread();
    std::printf("texImageAtTime over %.0f s of play, %d ticks (%d with an image), goal under 1 ms:\n"
                "  wall: longest %.3f ms, mean %.4f ms, %d calls over 1 ms, longest of the calls that wake the "
                "render thread %.3f ms\n"
                "  thread processor: longest %.3f ms, mean %.4f ms\n"
                "  control computation at each tick: wall longest %.3f ms, mean %.4f ms; thread processor "
                "longest %.3f ms\n",
                PlaySeconds, ticks, shown, calls.longestWall * 1000, calls.totalWall * 1000 / ticks, slowCalls,
                longestWaking * 1000, calls.longestProcessor * 1000, calls.totalProcessor * 1000 / ticks,
                controls.longestWall * 1000, controls.totalWall * 1000 / ticks, controls.longestProcessor * 1000);
}

}

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    // The number of images, 1,000 unless given.
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const BenchSupport::Timing ours = benchRendering(count);
    const BenchSupport::Timing peer = benchPeer(count);
    if (!peer.failed())
        BenchSupport::printRatios("renderer / ffmpeg subtitles filter:", ours, peer);
    benchDisplayLookups();
    return 0;
}
