// The places of the full-screen browser's parts: the first row shown, the
// list's frame, the selection box, the preview and the marquee.
#include "Interface/FullNavGeometry.h"

#include <gtest/gtest.h>

using namespace FullNavGeometry;

TEST(FullNavGeometry, TheTopIndexKeepsTheSelectionOnTheMiddleRow)
{
    // A 10-row container of 70-point rows.
    struct Case { int selection, count, top; } cases[] = {
        {0, 3, 0}, {2, 3, 0},                 // fewer rows than fit
        {0, 10, 0}, {9, 10, 0},               // exactly as many
        {0, 30, 0}, {4, 30, 0}, {5, 30, 1},   // the fifth visible row holds the selection
        {20, 30, 16}, {24, 30, 20}, {25, 30, 20}, {27, 30, 20}, {29, 30, 20},
        {10, 11, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(topIndex(700, 70, c.selection, c.count), c.top) << c.selection << " of " << c.count;
    // An odd number of visible rows keeps as many above as below.
    EXPECT_EQ(topIndex(630, 70, 10, 30), 6);
    EXPECT_EQ(topIndex(630, 70, 26, 30), 21);
}

TEST(FullNavGeometry, TheListFrameAndTheSelectionBoxFollowTheTopIndex)
{
    const QSizeF container(600, 700);
    struct Case { int selection, count; QRectF view, box; } cases[] = {
        // Origin at the bottom left: the first row is at the container's top.
        {0, 3, {0, 490, 600, 210}, {-60, 630 - 37, 720, 144}},
        {2, 3, {0, 490, 600, 210}, {-60, 490 - 37, 720, 144}},
        // Row 20 of 30: 16 rows hidden above, the selection on the fifth row.
        {20, 30, {0, 700 - 2100 + 16 * 70, 600, 2100}, {-60, 700 - 70 - 4 * 70 - 37, 720, 144}},
        {27, 30, {0, 700 - 2100 + 20 * 70, 600, 2100}, {-60, 700 - 70 - 7 * 70 - 37, 720, 144}},
        // An empty level: the container's bounds and no box.
        {-1, 0, {0, 0, 600, 700}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.selection << " of " << c.count);
        EXPECT_EQ(calcViewRect(container, 70, c.selection, c.count), c.view);
        EXPECT_EQ(selBoxRectInContainer(container, 70, c.selection, c.count), c.box);
    }
    EXPECT_EQ(flipped(QRectF(0, 490, 600, 210), 700), QRectF(0, 0, 600, 210));
}

TEST(FullNavGeometry, TheViewLayoutTakesFractionsOfItsSize)
{
    const ViewLayout layout = viewLayout(QSizeF(960, 1080));
    // left 0.075 W = 72, right 0.195 W = 187.2 -> 187; list 0.66 H = 712.8
    // -> 712 above a bottom margin of 124.2 -> 124; gap 27, title 102.
    EXPECT_EQ(layout.container, QRectF(72, 124, 960 - 72 - 187, 712));
    EXPECT_EQ(layout.title, QRectF(72, 712 + 27 + 124, 960 - 72 - 187, 102));
    EXPECT_EQ(itemHeight(712), 71);
}

TEST(FullNavGeometry, ThePreviewTakesTheMovieShapeInTheLeftHalf)
{
    const QRectF screen(0, 0, 1920, 1080);
    // half 960: left margin 187, right margin 72, width 701.
    const QRectF noMovie = previewRect(screen, QSizeF());
    EXPECT_EQ(noMovie.x(), 187);
    EXPECT_EQ(noMovie.width(), 701);
    EXPECT_FLOAT_EQ(noMovie.height(), 701 * 360 / 640.0f);
    EXPECT_FLOAT_EQ(noMovie.y(), (1080 - noMovie.height()) / 2);

    const QRectF standard = previewRect(screen, QSizeF(640, 480));
    EXPECT_EQ(standard.x(), 187);
    EXPECT_EQ(standard.width(), 701);
    EXPECT_FLOAT_EQ(standard.height(), 525.75f);
    EXPECT_FLOAT_EQ(standard.y(), (1080 - 525.75) / 2);
}

TEST(FullNavGeometry, TheMarqueeWrapsAroundWithAGapOf100Points)
{
    // A 300-point name in a 200-point row: the period is 400 points.
    struct Case { double offset, shift, secondX, secondWidth; } cases[] = {
        {0, 0, 0, 0},
        {150, 150, 0, 0},      // the name still fills the row
        {250, 250, 150, 50},   // the copy comes in at the right, 100 points after the end
        {399, 399, 1, 199},
        {400, 0, 0, 0},        // one whole period: back at the start
        {450.7, 50, 0, 0},
    };
    for (const Case &c : cases) {
        const NameScroll scroll = nameScroll(300, 200, c.offset);
        EXPECT_EQ(scroll.shift, c.shift) << c.offset;
        EXPECT_EQ(scroll.secondCopyX, c.secondX) << c.offset;
        EXPECT_EQ(scroll.secondCopyWidth, c.secondWidth) << c.offset;
    }
}
