/*
 * Checks where the picture lands inside a view or a screen. movie() makes inputs with only a
 * picture size, each test switches on the settings it is about, and movieRectForBoundingRect turns
 * them into a rectangle. The under-scan and letter box steps are also checked by themselves, with
 * numbers that can be worked out by hand.
 */
#include "View/PictureGeometry.h"

#include <gtest/gtest.h>

using namespace PictureGeometry;

namespace {

// The tolerance lets the tables hold rounded values, such as 746.67 for 420 * 16 / 9.
void expectRect(const QRectF &actual, const QRectF &expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 0.01);
    EXPECT_NEAR(actual.y(), expected.y(), 0.01);
    EXPECT_NEAR(actual.width(), expected.width(), 0.01);
    EXPECT_NEAR(actual.height(), expected.height(), 0.01);
}

LetterBox lines(int count, float lineHeight, float spacing = 0, float margin = 0)
{
    // The height and the spacing are functions of a float; these ignore it. They capture by copy
    // because they are called after lines() has returned.
    return {count, true, margin, [=](float) { return lineHeight; }, [=](float) { return spacing; }};
}

Inputs movie(double width, double height)
{
    Inputs inputs;
    inputs.movieSize = QSizeF(width, height);
    return inputs;
}

}

TEST(PictureGeometry, TheMovieFitsTheWindowsView)
{
    const QRectF view(0, 0, 750, 420);
    // The smaller of the two scales wins. For 1920x800 it is 750 / 1920, which gives a height of
    // 312.5 and bars of (420 - 312.5) / 2 = 53.75.
    struct Case { QSizeF movie; QRectF expected; } cases[] = {
        {{1920, 800}, {0, 53.75, 750, 312.5}},          // wider than the view: bars above and below
        {{1280, 720}, {1.67, 0, 746.67, 420}},          // 16:9, a little narrower than the view
        {{640, 480}, {95, 0, 560, 420}},                // 4:3
        {{0, 480}, {0, 0, 750, 420}},                   // no picture size: the whole view
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.movie.width() << "x" << c.movie.height());
        expectRect(movieRectForBoundingRect(view, movie(c.movie.width(), c.movie.height())), c.expected);
    }
}

TEST(PictureGeometry, FullScreenChoices)
{
    const QRectF screen(0, 0, 1920, 1080);
    // Under-scan 10 takes 5% off each side: 1920 * 0.05 = 96 and 1080 * 0.05 = 54. A 4:3 picture
    // is then fitted into the 972 left, 1296 wide. A fixed size is centred, (1920 - 750) / 2 =
    // 585, but one that exceeds the screen either way falls back to the plain fit, even with fill
    // set.
    struct Case {
        const char *name;
        bool fullScreen, desktop;
        float underScan;
        int fill;
        QSizeF fixed;
        QSizeF movie;
        QRectF expected;
    } cases[] = {
        {"under-scan 10", true, false, 10, 0, {}, {1920, 1080}, {96, 54, 1728, 972}},
        {"under-scan 10, 4:3", true, false, 10, 0, {}, {640, 480}, {312, 54, 1296, 972}},
        {"under-scan outside full screen", false, true, 10, 0, {}, {1920, 1080}, {0, 0, 1920, 1080}},
        {"fill", true, false, 0, 1, {}, {640, 480}, {0, 0, 1920, 1080}},
        {"fill at the desktop", false, true, 0, 2, {}, {1920, 800}, {0, 0, 1920, 1080}},
        {"fill in a window", false, false, 0, 1, {}, {640, 480}, {240, 0, 1440, 1080}},
        {"fixed size, smaller", true, false, 0, 0, {750, 723}, {640, 480}, {585, 178.5, 750, 723}},
        {"fixed size wins over fill", true, false, 0, 1, {750, 723}, {640, 480}, {585, 178.5, 750, 723}},
        {"fixed size, wider than the screen", true, false, 0, 0, {3000, 723}, {640, 480}, {240, 0, 1440, 1080}},
        {"fixed size, taller than the screen", true, false, 0, 1, {750, 1446}, {640, 480}, {240, 0, 1440, 1080}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Inputs inputs = movie(c.movie.width(), c.movie.height());
        inputs.fullScreen = c.fullScreen;
        inputs.desktopBackground = c.desktop;
        inputs.underScan = c.underScan;
        inputs.fill = c.fill;
        inputs.fixedSize = c.fixed;
        expectRect(movieRectForBoundingRect(screen, inputs), c.expected);
    }
}

TEST(PictureGeometry, UnderScanShrinksAroundTheCentre)
{
    expectRect(underScannedRect(QRectF(0, 0, 1920, 1080), 10), QRectF(96, 54, 1728, 972));
    // The origin counts too: 2.5% of 800 is 20 and of 600 is 15, so the corner moves from (100,
    // 50) to (120, 65).
    expectRect(underScannedRect(QRectF(100, 50, 800, 600), 5), QRectF(120, 65, 760, 570));
}

TEST(PictureGeometry, TheLetterBoxRaisesThePictureByWholeLines)
{
    const QSizeF area(800, 600);
    // The offset is the larger of the centring and the height of the lines that still fit. Two
    // lines of 30 with spacing 10 and margin 5 give 2 * (30 + 5) + 5 = 75. A picture of 650 has
    // room for no line and is centred at (600 - 650) / 2 = -25.
    struct Case { const char *name; LetterBox letterBox; double height, expected; } cases[] = {
        {"two lines fit", lines(2, 30), 500, 60},             // 560 <= 600, above the centring 50
        {"one line given up", lines(2, 30), 570, 30},         // 630 > 600, lowered to 30, centring 15
        {"centred when higher", lines(1, 10), 400, 100},      // lb 10 against c 100
        {"no lines", lines(0, 30), 500, 50},
        {"subtitles not in the letter box", {2, false, 0, [](float) { return 30.f; }, [](float) { return 0.f; }},
         500, 50},
        {"spacing counts half, margin once", lines(2, 30, 10, 5), 500, 75},
        {"a line of no height", lines(2, 0), 590, 5},
        {"taller than the area", lines(3, 30), 650, -25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(letterBoxOffset(QSizeF(800, c.height), area, c.letterBox), c.expected, 1e-9);
    }
}

TEST(PictureGeometry, AWidePictureSitsOnTheLetterBox)
{
    Inputs inputs = movie(1920, 800);
    // The 60 of the two lines exceeds the centring of 53.75, and 312.5 + 60 still fits in 420.
    inputs.letterBox = lines(2, 30);
    // 312.5 high in 420: two lines (60) leave the picture room above.
    expectRect(movieRectForBoundingRect(QRectF(0, 0, 750, 420), inputs), QRectF(0, 60, 750, 312.5));
    // A narrow picture fills the height and takes no letter box.
    inputs.movieSize = QSizeF(640, 480);
    expectRect(movieRectForBoundingRect(QRectF(0, 0, 750, 420), inputs), QRectF(95, 0, 560, 420));
}
