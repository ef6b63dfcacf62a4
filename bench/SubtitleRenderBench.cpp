// Renders a two-line cue with outline and shadow (blur 2, darkness 5) for a
// picture 1920 wide 1,000 times and prints the time per image; then plays
// 60 s of a track with a cue every 2 s against its render thread, asking
// for the image at every 60 Hz tick as the display does, and prints the
// longest texImageAtTime call. Goals: an image well under one 60 Hz frame
// (16.7 ms) on one core; every texImageAtTime under 1 ms. No peer command:
// nothing outside the program renders these images.
#include "Subtitle/ZSubtitle.h"
#include "ZMovieOSD.h"
#include "support/ProcessorTime.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

void benchRendering(int count)
{
    const std::shared_ptr<ZMovieOSD> osd = styledRenderer(1920);
    ZAttributedString cue(QStringLiteral("The first line of a subtitle cue\n"));
    ZTextAttributes italic;
    italic.markers.insert(QString::fromLatin1(ZFontItalicAttributeName));
    cue.append(QStringLiteral("and its second, in italics"), italic);
    const int Count = count;
    const double processorBefore = TestSupport::processorSeconds(RUSAGE_SELF);
    QElapsedTimer wall;
    wall.start();
    QSize size;
    for (int i = 0; i < Count; ++i)
        size = osd->makeTexImageForString(cue).size();
    const double seconds = wall.nsecsElapsed() / 1e9;
    const double processor = TestSupport::processorSeconds(RUSAGE_SELF) - processorBefore;
    std::printf("cue image %dx%d at 1920 wide, %d times: %.3f ms wall, %.3f ms processor per image "
                "(goal well under 16.7 ms)\n",
                size.width(), size.height(), Count, seconds * 1000 / Count, processor * 1000 / Count);
}

void benchDisplayLookups()
{
    ZSubtitle track{QUrl()};
    for (int i = 0; i < 30; ++i)
        track.addString(ZAttributedString(QStringLiteral("Cue number %1\nwith a second line").arg(i)), 2.0f * i,
                        2.0f * i + 1.5f);
    track.setMovieOSD(styledRenderer(1920));
    track.startRenderThread();
    constexpr double PlaySeconds = 60, TickRate = 60;
    double longest = 0, total = 0;
    int ticks = 0, shown = 0;
    const auto start = std::chrono::steady_clock::now();
    for (; ticks < int(PlaySeconds * TickRate); ++ticks) {
        std::this_thread::sleep_until(start + std::chrono::duration<double>(ticks / TickRate));
        bool rendering = false;
        QElapsedTimer call;
        call.start();
        const QImage image = track.texImageAtTime(float(ticks / TickRate), false, &rendering);
        const double seconds = call.nsecsElapsed() / 1e9;
        longest = std::max(longest, seconds);
        total += seconds;
        shown += !image.isNull();
    }
    track.quitRenderThread();
    std::printf("texImageAtTime over %.0f s of play, %d ticks (%d with an image): longest %.3f ms, "
                "mean %.4f ms (goal under 1 ms)\n",
                PlaySeconds, ticks, shown, longest * 1000, total * 1000 / ticks);
}

}

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    // The number of images, 1,000 unless given.
    benchRendering(argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000);
    benchDisplayLookups();
    return 0;
}
