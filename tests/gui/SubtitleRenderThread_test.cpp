// The render thread of a shown track: images made ahead of the play
// position through the renderer, released when left far behind, handed
// out without waiting.
#include "Subtitle/ZSubtitle.h"
#include "View/ZMovieOSD.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<ZMovieOSD> renderer()
{
    auto osd = std::make_shared<ZMovieOSD>();
    osd->initTextRendering();
    osd->setFontName(QStringLiteral("DejaVu Sans"), 24);
    const QRectF rect(0, 0, 640, 360);
    osd->setViewBounds(rect, rect, 0);
    return osd;
}

// A cue of one second every two seconds.
void addCues(ZSubtitle &track, int count)
{
    for (int i = 0; i < count; ++i)
        track.addString(ZAttributedString(QStringLiteral("Cue %1").arg(i)), 2.0f * i, 2.0f * i + 1);
}

bool hasImage(const ZSubtitle &track, int index)
{
    return !track.itemAt(index)->texImage().isNull();
}

// The render threads alive in this process, as the system lists them.
int renderThreads()
{
    return TestSupport::threadsNamed(QStringLiteral("zsubtitle-draw"));
}

}

TEST(SubtitleRenderThread, AnEmptyTrackHasNothingToShow)
{
    ZSubtitle track{QUrl()};
    track.setMovieOSD(renderer());
    track.startRenderThread();
    // The thread runs, and still nothing is made or shown.
    ASSERT_TRUE(TestSupport::waitUntil([] { return renderThreads() == 1; }));
    bool rendering = true;
    EXPECT_TRUE(track.texImageAtTime(3, true, &rendering).isNull());
    EXPECT_FALSE(rendering);
    track.quitRenderThread();
    EXPECT_EQ(renderThreads(), 0);
}

TEST(SubtitleRenderThread, ImagesFollowASeekAndStayWithinTheWindow)
{
    ZSubtitle track{QUrl()};
    addCues(track, 600);
    track.setMovieOSD(renderer());
    track.startRenderThread();
    bool rendering = false;
    track.texImageAtTime(0.5f, true, &rendering);
    EXPECT_TRUE(rendering);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return hasImage(track, 15); }, 30000));

    // Paused, ten minutes later: the cue at 600 s is index 300; images are
    // made up to 30 s ahead (the cue beginning at 632 s is the last).
    track.texImageAtTime(600.5f, true, &rendering);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return hasImage(track, 316); }, 30000));
    for (int i = 0; i < track.itemCount(); ++i) {
        const float begin = track.itemAt(i)->beginTime();
        if (hasImage(track, i)) {
            EXPECT_TRUE(begin >= 570 && begin <= 632) << "cue " << i << " at " << begin;
        }
    }
    EXPECT_FALSE(track.texImageAtTime(600.5f, true, &rendering).isNull());
    EXPECT_TRUE(rendering);
    EXPECT_TRUE(track.texImageAtTime(601.5f, true, &rendering).isNull());
    EXPECT_FALSE(rendering);

    track.quitRenderThread();
    for (int i = 0; i < track.itemCount(); ++i)
        EXPECT_FALSE(hasImage(track, i)) << i;
}

TEST(SubtitleRenderThread, RenderingOffHandsOutNothingAndOnRemakesTheImages)
{
    ZSubtitle track{QUrl()};
    addCues(track, 10);
    std::shared_ptr<ZMovieOSD> osd = renderer();
    track.setMovieOSD(osd);
    track.startRenderThread();
    bool rendering = false;
    track.texImageAtTime(0.5f, true, &rendering);
    ASSERT_TRUE(TestSupport::waitUntil([&] { return !track.texImageAtTime(0.5f, true, &rendering).isNull(); }));
    const qint64 before = track.itemAt(0)->texImage().cacheKey();

    track.setRenderingEnabled(false);
    EXPECT_TRUE(track.texImageAtTime(0.5f, true, &rendering).isNull());
    osd->setTextColor(Qt::yellow);
    track.setNeedsRemakeTexImages();
    track.setRenderingEnabled(true);
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        const QImage image = track.texImageAtTime(0.5f, true, &rendering);
        return !image.isNull() && image.cacheKey() != before;
    }));
    track.quitRenderThread();
}

TEST(SubtitleRenderThread, AStopRightAfterTheStartEndsTheThread)
{
    ZSubtitle track{QUrl()};
    addCues(track, 100);
    track.setMovieOSD(renderer());
    ASSERT_EQ(renderThreads(), 0);
    track.startRenderThread();
    track.quitRenderThread();
    EXPECT_EQ(renderThreads(), 0);
    EXPECT_FALSE(track.isRenderThreadRunning());
    // The track starts its thread again after the stop.
    track.startRenderThread();
    EXPECT_TRUE(TestSupport::waitUntil([] { return renderThreads() == 1; }));
    track.quitRenderThread();
    EXPECT_EQ(renderThreads(), 0);
}
