/*
 * Checks two sets of plain calculations behind sliders. The first moves one share of the memory
 * card and works out the other two, keeping the sum at 100 and each share at its minimum. The
 * second converts between playback rate and slider position, in both directions. Neither keeps
 * state, so each table row stands alone.
 */
#include "Dashcam/CardDivision.h"
#include "Dashcam/PlaybackRateScale.h"

#include <gtest/gtest.h>

TEST(CardDivision, AConfirmedMoveKeepsEachShareAtLeastTenAndTheSumAHundred)
{
    enum Slider { Parking, Event };
    // Parking 70 beside event 30 is cut to 100 - 30 - 10 = 60, and the normal share gets the last
    // 10. Event 45 beside normal 50 is cut to 40, and parking gets 10. In the row with event 85,
    // the event share itself gives way, to 80.
    const struct {
        CardDivision before;
        Slider slider;
        int32_t value;
        CardDivision after;
    } cases[] = {
        // Parking moved: limited by the event share, the normal share takes the rest.
        {{50, 20, 30}, Parking, 70, {10, 60, 30}},
        {{50, 20, 30}, Parking, 5, {60, 10, 30}},
        {{50, 20, 30}, Parking, 40, {30, 40, 30}},
        // Event moved: limited by the normal share, which stays.
        {{50, 20, 30}, Event, 45, {50, 10, 40}},
        {{50, 20, 30}, Event, 0, {50, 40, 10}},
        {{50, 20, 30}, Event, 25, {50, 25, 25}},
        // Values from the file that broke the rule: event 85 with parking 10
        // leaves a normal share of 5.
        {{5, 10, 85}, Parking, 20, {10, 10, 80}},
        {{5, 10, 85}, Event, 50, {10, 40, 50}},
        {{-20, 60, 60}, Parking, 30, {10, 30, 60}},
        {{95, 0, 5}, Event, 5, {80, 10, 10}},
    };
    for (const auto &c : cases) {
        const CardDivision after = c.slider == Parking ? withParkingShare(c.before, c.value) : withEventShare(c.before, c.value);
        SCOPED_TRACE(testing::Message() << c.before.movie << "/" << c.before.motion << "/" << c.before.event << " "
                                        << (c.slider == Parking ? "parking " : "event ") << c.value);
        EXPECT_EQ(after.movie, c.after.movie);
        EXPECT_EQ(after.motion, c.after.motion);
        EXPECT_EQ(after.event, c.after.event);
        EXPECT_EQ(after.movie + after.motion + after.event, 100);
        EXPECT_GE(std::min({after.movie, after.motion, after.event}), kMinimumCardShare);
    }
}

TEST(PlaybackRateScale, RatesAndSliderPositionsMapBothWays)
{
    // These points lie on two straight lines that meet at rate 1. Half a rate step takes 5/6 of a
    // position below it and 5/12 above it, so 1.5 sits at 4/3 + 5/12 = 1.75.
    const struct {
        double rate, position;
    } cases[] = {{0.5, 0.5}, {1.0, 4.0 / 3}, {1.5, 1.75}, {2.0, 13.0 / 6}, {2.5, 2.5833333}, {3.0, 3.0}};
    for (const auto &c : cases) {
        EXPECT_NEAR(playbackRateSliderPosition(c.rate), c.position, 1e-6) << c.rate;
        EXPECT_NEAR(playbackRateForSliderPosition(c.position), c.rate, 1e-6) << c.position;
    }
    EXPECT_NEAR(playbackRateForSliderPosition(kNormalRateSliderPosition), 1.0, 1e-6);
}
