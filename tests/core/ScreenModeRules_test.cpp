// The screen modes' rules without windows: the controller's state table,
// the keys held as full screen begins, the fill cycle, the movie sizes, the
// transition effect, the screens blacked out and the under-scan message.
#include "Interface/ScreenModeRules.h"

#include <gtest/gtest.h>

using namespace ScreenModeRules;

TEST(ScreenModeRules, StateTable)
{
    // Both structs are filled by position, so reordering their fields changes what the rows mean.
    // The second fact turns the first mode into the second one; the third fact sets the third
    // mode, and the fourth decides whether the first mode goes with it.
    const struct {
        const char *state;
        Facts facts;
        Modes modes;
    } cases[] = {
        {"normal", {}, {false, false, false}},
        {"full screen", {true, false, false, false}, {true, false, false}},
        {"desktop background", {true, true, false, false}, {false, true, false}},
        {"navigation, list showing", {true, false, true, true}, {false, false, true}},
        {"navigation, a movie full size", {true, false, true, false}, {true, false, true}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(modes(c.facts), c.modes) << c.state;
}

TEST(ScreenModeRules, ModifiersChooseTheFill)
{
    // The current fill is 2 in these rows, and combinations that choose nothing hand it back. On
    // macOS Qt reports the Control key as MetaModifier and Command as ControlModifier, hence the
    // swapped look of the table.
    const struct {
        Qt::KeyboardModifiers modifiers;
        int fill;
    } cases[] = {
        {Qt::NoModifier, 2},
        {Qt::MetaModifier, 1},                          // Control
        {Qt::AltModifier, 2},                           // Option
        {Qt::ShiftModifier, 0},
        {Qt::MetaModifier | Qt::AltModifier, 1},        // Control wins over Option
        {Qt::AltModifier | Qt::ShiftModifier, 2},       // Option wins over Shift
        {Qt::ControlModifier | Qt::MetaModifier, 2},    // Command leaves the fill
        {Qt::ControlModifier | Qt::ShiftModifier, 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(fillForModifiers(c.modifiers, 2), c.fill) << c.modifiers.toInt();
    // A current fill of 0 shows that no modifier means the fill passed in, not a fixed 2.
    EXPECT_EQ(fillForModifiers(Qt::NoModifier, 0), 0);
}

TEST(ScreenModeRules, FillCycleAndTags)
{
    // Tag -1 asks for the next fill after the current one, in the cycle 0, 1, 2, 0.
    EXPECT_EQ(fillForTag(-1, 0), 1);
    EXPECT_EQ(fillForTag(-1, 1), 2);
    EXPECT_EQ(fillForTag(-1, 2), 0);
    EXPECT_EQ(fillForTag(-1, 7), 0) << "a stored value above 2 steps to 0";
    EXPECT_EQ(fillForTag(1, 2), 1) << "a tag sets the fill directly";
    EXPECT_EQ(fillForTag(0, 2), 0);
}

TEST(ScreenModeRules, MovieSizes)
{
    // The result is empty for a tag without a magnification. Exact comparison works because 0.5, 1
    // and 2 have exact binary values.
    EXPECT_EQ(magnificationForTag(0), 0.5f);
    EXPECT_EQ(magnificationForTag(1), 1.0f);
    EXPECT_EQ(magnificationForTag(2), 2.0f);
    EXPECT_FALSE(magnificationForTag(3));
    // Tag 3 has no magnification since it fits the movie to the screen; tag 4 is neither kind.
    EXPECT_TRUE(isFitToScreenTag(3));
    EXPECT_FALSE(magnificationForTag(4));
    EXPECT_FALSE(isFitToScreenTag(4));
    // Sizes scale from 750 x 723. Half of 723 is 361.5, which QSizeF keeps and an integer size
    // would lose.
    EXPECT_EQ(movieSizeForMagnification(1.0f), QSizeF(750, 723));
    EXPECT_EQ(movieSizeForMagnification(0.5f), QSizeF(375, 361.5));
    EXPECT_EQ(movieSizeForMagnification(2.0f), QSizeF(1500, 1446));
    // Inputs from 0 map to alignments from 1, and values past the range, such as 6 and 9, fall
    // back to 1.
    EXPECT_EQ(resizeAlignment(0), 1);
    EXPECT_EQ(resizeAlignment(5), 6);
    EXPECT_EQ(resizeAlignment(6), 1);
    EXPECT_EQ(resizeAlignment(9), 1);
}

TEST(ScreenModeRules, AWideMovieIsWiderThanTheScreen)
{
    const QSizeF screen(1920, 1080);
    // The ratios decide: 1920 / 800 is 2.4 against the screen's 1.78, while an equal ratio is not
    // wide.
    EXPECT_TRUE(isWideMovie({1920, 800}, screen));
    EXPECT_FALSE(isWideMovie({1920, 1080}, screen));
    EXPECT_FALSE(isWideMovie({640, 480}, screen));
    // A height of zero on either side gives no ratio and counts as not wide.
    EXPECT_FALSE(isWideMovie({640, 0}, screen));
    EXPECT_FALSE(isWideMovie({640, 480}, {1920, 0}));
}

TEST(ScreenModeRules, TheAnimationNeedsAScaleOfOne)
{
    // Effect 2 drops to 0 at any tested scale but 1.0; effect 1 does not depend on the scale.
    EXPECT_EQ(transitionEffect(2, 1.0), 2);
    EXPECT_EQ(transitionEffect(2, 2.0), 0);
    EXPECT_EQ(transitionEffect(1, 2.0), 1);
    EXPECT_EQ(transitionEffect(0, 1.0), 0);
}

TEST(ScreenModeRules, BlackScreensCoverTheOtherScreens)
{
    // A single screen leaves no other to cover, even with the option on.
    EXPECT_TRUE(blackScreenIndexes(true, 1, 0).empty());
    EXPECT_TRUE(blackScreenIndexes(false, 3, 0).empty());
    // Of screens 0 to 2, the one passed as the movie's, 1, is left out.
    EXPECT_EQ(blackScreenIndexes(true, 3, 1), (std::vector<int>{0, 2}));
}

TEST(ScreenModeRules, UnderScanMessage)
{
    // Zero shows the word passed in; other values are printed with one decimal, so 5 reads 5.0.
    EXPECT_EQ(underScanMessage("Under Scan", 0, "Never"), "Under Scan Never");
    EXPECT_EQ(underScanMessage("Under Scan", 2.5f, "Never"), "Under Scan 2.5 %");
    EXPECT_EQ(underScanMessage("Under Scan", 5, "Never"), "Under Scan 5.0 %");
}
