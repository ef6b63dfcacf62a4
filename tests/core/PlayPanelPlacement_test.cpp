// Where the full-screen play panel first stands on a screen: centred across,
// its bottom edge a tenth of the screen's height above the screen's bottom,
// and the same place in the desktop's top-left coordinates.
#include "Interface/PlayPanelPlacement.h"

#include <gtest/gtest.h>

using namespace PlayPanelPlacement;

TEST(PlayPanelPlacement, CentredAcrossAndLowOnTheScreen)
{
    struct Case { QRect screen; QSize panel; QRectF bottomLeft; QRect desktop; } cases[] = {
        {{0, 0, 1920, 1080}, {480, 78}, {720, 108, 480, 78}, {720, 894, 480, 78}},
        {{0, 0, 1600, 1200}, {480, 78}, {560, 120, 480, 78}, {560, 1002, 480, 78}},
        // Fractions go down to whole points.
        {{0, 0, 1366, 768}, {481, 78}, {442, 76, 481, 78}, {442, 614, 481, 78}},
        // A second screen right of the first, and one above it.
        {{1920, 0, 1280, 1024}, {480, 78}, {400, 102, 480, 78}, {2320, 844, 480, 78}},
        {{0, -900, 1440, 900}, {480, 78}, {480, 90, 480, 78}, {480, -168, 480, 78}},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(defaultFrame(QSizeF(c.screen.size()), QSizeF(c.panel)), c.bottomLeft)
            << c.screen.width() << "x" << c.screen.height();
        EXPECT_EQ(frameOnScreen(c.screen, c.panel), c.desktop) << c.screen.width() << "x" << c.screen.height();
    }
}
