// A window frame in the settings: what reads as a frame, and the way a
// restored frame is brought back onto a screen.
#include "Interface/SavedWindowFrame.h"

#include <QVariantList>

#include <gtest/gtest.h>

TEST(SavedWindowFrame, ReadsOnlyFourWholeNumbersWithASize)
{
    // A negative x has to survive the round trip, because a screen left of the primary one has
    // negative coordinates.
    EXPECT_EQ(SavedWindowFrame::fromSetting(SavedWindowFrame::toSetting(QRect(-20, 30, 360, 420))),
              QRect(-20, 30, 360, 420));
    // Rows start from a usable frame and break it in one way; the value 1e12 is whole, but does
    // not fit an int.
    const struct {
        const char *what;
        QVariant value;
    } refused[] = {
        {"nothing", QVariant()},
        {"a string", QVariant(QStringLiteral("10 10 300 200"))},
        {"three numbers", QVariantList{10, 10, 300}},
        {"five numbers", QVariantList{10, 10, 300, 200, 1}},
        {"no width", QVariantList{10, 10, 0, 200}},
        {"a negative height", QVariantList{10, 10, 300, -5}},
        {"a fraction", QVariantList{10.5, 10, 300, 200}},
        {"not a number", QVariantList{10, QStringLiteral("x"), 300, 200}},
        {"out of range", QVariantList{1e12, 10, 300, 200}},
    };
    for (const auto &value : refused)
        EXPECT_FALSE(SavedWindowFrame::fromSetting(value.value)) << value.what;
}

TEST(SavedWindowFrame, KeptOnTheScreenItOverlapsMost)
{
    // Side by side with different heights: x 1600 already belongs to the second screen, whose
    // bottom is 1024 and not 1200.
    const QList<QRect> screens{QRect(0, 0, 1600, 1200), QRect(1600, 0, 1280, 1024)};
    // The frame moves by the least that fits. At x 1500 with width 360, 100 pixels lie on the
    // first screen and 260 on the second, so x becomes 1600. Below the bottom, y is 1200 - 420 =
    // 780. A frame on no screen goes to the first one's far corner, 1600 - 360 = 1240.
    const struct {
        const char *what;
        QRect saved;
        QRect restored;
    } cases[] = {
        {"inside the first screen", QRect(100, 100, 360, 420), QRect(100, 100, 360, 420)},
        {"inside the second screen", QRect(2000, 300, 360, 420), QRect(2000, 300, 360, 420)},
        {"across both, mostly on the second", QRect(1500, 50, 360, 420), QRect(1600, 50, 360, 420)},
        {"below the first screen's bottom", QRect(100, 1000, 360, 420), QRect(100, 780, 360, 420)},
        {"above the top", QRect(100, -100, 360, 420), QRect(100, 0, 360, 420)},
        {"on no screen", QRect(9000, 9000, 360, 420), QRect(1240, 780, 360, 420)},
        {"taller than the screen", QRect(1700, 10, 300, 2000), QRect(1700, 0, 300, 1024)},
    };
    for (const auto &test : cases)
        EXPECT_EQ(SavedWindowFrame::keptOnScreen(test.saved, screens), test.restored) << test.what;
    // Without screens there is nothing to fit to, so the frame comes back unchanged.
    EXPECT_EQ(SavedWindowFrame::keptOnScreen(QRect(9000, 9000, 10, 10), {}), QRect(9000, 9000, 10, 10));
}
