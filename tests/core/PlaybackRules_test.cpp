/*
 * Checks the small rules behind playback: rates, seek steps, time and size texts, the order of
 * engines and the place to resume from. The functions are called with plain values and judged by
 * their results alone, with no movie open. The inputs lean towards the edges, such as a duration
 * of 0, numbers that are not finite and rates just outside the range.
 */
#include "PlaybackRules.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace ZPlayback;

TEST(PlaybackRules, PlayRateIsClampedThenRoundedToTenths)
{
    // The range is 0.5 to 3.0. A half tenth goes up: 1.25 is 12.5 tenths, which gives 13 and so
    // 1.3. Infinity ends at the upper limit, while a value that is not a number falls back to
    // normal speed.
    struct Case { float rate, expected; } cases[] = {
        {3.7f, 3.0f}, {0.24f, 0.5f}, {1.26f, 1.3f}, {1.25f, 1.3f}, {0.5f, 0.5f}, {-2.0f, 0.5f},
        {2.96f, 3.0f}, {std::numeric_limits<float>::infinity(), 3.0f},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f},
    };
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(clampedPlayRate(c.rate), c.expected) << c.rate;
}

TEST(PlaybackRules, PlayRateSteps)
{
    // The changed rate goes through clampedPlayRate before it is compared, so a step past either
    // limit ends on the limit.
    EXPECT_FLOAT_EQ(clampedPlayRate(*changedPlayRate(1.0f, 1)), 1.1f);
    EXPECT_FLOAT_EQ(clampedPlayRate(*changedPlayRate(0.5f, -1)), 0.5f);
    EXPECT_FLOAT_EQ(clampedPlayRate(*changedPlayRate(3.0f, 1)), 3.0f);
    // Step 0 returns to normal speed; a step that is not known gives no rate at all.
    EXPECT_FLOAT_EQ(*changedPlayRate(2.4f, 0), 1.0f);
    EXPECT_FALSE(changedPlayRate(1.0f, 2));
}

TEST(PlaybackRules, SeekTagsWithModifiers)
{
    // Without Alt the tag passes unchanged. With Alt only its sign counts, 0 being forward, and
    // the size is 20, 30 with Shift, or 40 with Shift and Control; Control without Shift adds
    // nothing.
    const Qt::KeyboardModifiers alt = Qt::AltModifier, shift = Qt::ShiftModifier, control = Qt::ControlModifier;
    struct Case { int tag; Qt::KeyboardModifiers modifiers; int expected; } cases[] = {
        {10, {}, 10}, {-10, {}, -10}, {100, shift, 100},
        {10, alt, 20}, {-10, alt, -20}, {0, alt, 20}, {-100, alt, -20},
        {10, alt | shift, 30}, {-1, alt | shift, -30},
        {10, alt | shift | control, 40}, {-10, alt | shift | control, -40},
        {10, alt | control, 20},
    };
    for (const Case &c : cases)
        EXPECT_EQ(seekTagWithModifiers(c.tag, c.modifiers), c.expected) << c.tag << " " << int(c.modifiers);
}

TEST(PlaybackRules, GotoTimeStringAndPercent)
{
    EXPECT_EQ(stringByGotoTime(30, 120), "00:00:30/00:02:00 (25%)");
    // Seconds and percent are cut, not rounded: 119.9 of 120 is 99.9 percent and shows 99.
    EXPECT_EQ(stringByGotoTime(119.9f, 120), "00:01:59/00:02:00 (99%)");
    EXPECT_EQ(stringByGotoTime(3725, 7200), "01:02:05/02:00:00 (51%)");
    // A clip under one second has a duration of 0.
    EXPECT_EQ(stringByGotoTime(0.4f, 0), "00:00:00/00:00:00 (0%)");
    EXPECT_EQ(wholePercent(5, 0), 0);
    EXPECT_EQ(wholePercent(std::numeric_limits<double>::quiet_NaN(), 10), 0);
    // The quotient is far too large for an int, so the answer is 0 rather than an undefined
    // conversion.
    EXPECT_EQ(wholePercent(1e30, 1e-30), 0);
    EXPECT_EQ(wholePercent(-3, 10), -30);
}

TEST(PlaybackRules, KnobMovesByAtLeastOnePoint)
{
    // 1.0 * 400 / 400 is exactly one point and moves the knob; 0.99 falls short. The direction
    // does not matter, and a last argument of 0 gives no movement instead of a division by zero.
    EXPECT_TRUE(knobMoves(1.0, 400, 400));
    EXPECT_FALSE(knobMoves(0.99, 400, 400));
    EXPECT_TRUE(knobMoves(-2.0, 400, 400));
    EXPECT_FALSE(knobMoves(5.0, 400, 0));
}

TEST(PlaybackRules, TimeAndFrameRateFields)
{
    EXPECT_EQ(rightTimeString(10, 65, true), "00:01:05");
    // With false the field counts down: 65 - 10 = 55 seconds left.
    EXPECT_EQ(rightTimeString(10, 65, false), "-00:00:55");
    EXPECT_EQ(fpsText(true, 29.5f, 30), "29.50 / 30.00");
    EXPECT_EQ(fpsText(false, 29.5f, 25), "--.-- / 25.00");
}

TEST(PlaybackRules, SizeAndBitRateField)
{
    // A quarter of 1024 * 1024 bytes adds 0.25 MB, and 1500999 bits are cut to 1500 kbps. The unit
    // changes to GB from 1024 MB on. A rate of 0 or below leaves its part out, but 999 still shows
    // as 0 kbps.
    EXPECT_EQ(dataSizeBpsText(5 * 1024 * 1024 + 1024 * 1024 / 4, 1500999), "5.25 MB,  1500 kbps");
    EXPECT_EQ(dataSizeBpsText(int64_t(1024) * 1024 * 1024 * 3 / 2, 0), "1.50 GB");
    EXPECT_EQ(dataSizeBpsText(int64_t(1024) * 1024 * 1023, -1), "1023.00 MB");
    EXPECT_EQ(dataSizeBpsText(0, 999), "0.00 MB,  0 kbps");
}

TEST(PlaybackRules, EngineOrder)
{
    // A last argument of 1 puts FFmpeg first, and 0 puts QuickTime first. A named engine stands
    // alone, with no second choice. When the first argument is false FFmpeg drops out, so asking
    // for it by name leaves an empty list.
    EXPECT_EQ(movieClassCandidates(true, {}, 1), QStringList({"FFmpeg", "QuickTime"}));
    EXPECT_EQ(movieClassCandidates(true, {}, 0), QStringList({"QuickTime", "FFmpeg"}));
    EXPECT_EQ(movieClassCandidates(true, "QuickTime", 1), QStringList({"QuickTime"}));
    EXPECT_EQ(movieClassCandidates(true, "FFmpeg", 0), QStringList({"FFmpeg"}));
    EXPECT_EQ(movieClassCandidates(false, {}, 1), QStringList({"QuickTime"}));
    EXPECT_EQ(movieClassCandidates(false, "QuickTime", 1), QStringList({"QuickTime"}));
    EXPECT_EQ(movieClassCandidates(false, "FFmpeg", 1), QStringList());
    EXPECT_EQ(otherEngineName("QuickTime"), "FFmpeg");
    EXPECT_EQ(otherEngineName("FFmpeg"), "QuickTime");
}

TEST(PlaybackRules, OpenedMovieMessages)
{
    // The flag chooses which of the two texts follows the engine's name; an empty one brings no
    // comma.
    EXPECT_EQ(openedMovieMessage("FFmpeg", false, {}, {}), "FFmpeg");
    EXPECT_EQ(openedMovieMessage("FFmpeg", true, "2 subtitles", "ignored"), "FFmpeg, 2 subtitles");
    EXPECT_EQ(openedMovieMessage("QuickTime", false, {}, "No Subtitle"), "QuickTime, No Subtitle");
}

TEST(PlaybackRules, RememberedTime)
{
    EXPECT_FLOAT_EQ(rememberedTime(42.5f, 60, false), 42.5f);
    // A movie left at its end starts from the beginning next time.
    EXPECT_FLOAT_EQ(rememberedTime(60, 60, false), 0);
    EXPECT_FLOAT_EQ(rememberedTime(0.3f, 0, false), 0);
    // The last picture of a clip lies before its whole-second duration.
    EXPECT_FLOAT_EQ(rememberedTime(0.96f, 1, true), 0);
}

TEST(PlaybackRules, FormatsFillInOrder)
{
    // The values are ready-made text: %.1f only marks a place and does not format the number
    // again.
    EXPECT_EQ(fillFormat("%@ %.1fx", {"Play Rate", "1.3"}), "Play Rate 1.3x");
    EXPECT_EQ(fillFormat("Forward %d sec.", {"60"}), "Forward 60 sec.");
    // A doubled percent sign gives one and uses no value; a directive with no value left becomes
    // empty.
    EXPECT_EQ(fillFormat("100%% of %@ and %@", {"a"}), "100% of a and ");
    EXPECT_EQ(fillFormat("%ld then %", {"7"}), "7 then %");
    // A value holding a directive is not read again.
    EXPECT_EQ(fillFormat("%@-%@", {"%@", "b"}), "%@-b");
}
