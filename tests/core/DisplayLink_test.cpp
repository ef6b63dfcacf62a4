/*
 * Runs a DisplayLink on a clock that moves only when the test advances it, and lets the Qt event
 * loop deliver the refreshes. The handlers stop the link after a set count, and the waits end once
 * it no longer runs.
 */
#include "Platform/DisplayLink.h"
#include "support/ManualClock.h"

#include <QCoreApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

TEST(DisplayLink, StampsEachRefreshWithItsClockUntilStopped)
{
    TestSupport::ManualClock clock;
    DisplayLink link(clock);
    link.setRefreshRate(100);
    std::vector<uint64_t> stamps;
    // Each refresh takes one period of the clock.
    QObject::connect(&link, &DisplayLink::refresh, [&](uint64_t stamp) {
        stamps.push_back(stamp);
        // 0.01 s is one period at the 100 Hz set above.
        clock.advance(0.01);
        if (stamps.size() == 8)
            link.stop();
    });
    // Worked out before the start, because the handler moves the clock: the start time plus 0,
    // 10,000,000 and so on up to 70,000,000 ns.
    std::vector<uint64_t> expected;
    for (int i = 0; i < 8; ++i)
        expected.push_back(clock.now() + uint64_t(i) * 10'000'000);
    link.start();
    EXPECT_TRUE(link.isRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !link.isRunning(); }, 20000));
    EXPECT_EQ(stamps, expected);
    // One more pass of the event loop would deliver a refresh left waiting.
    QCoreApplication::processEvents();
    EXPECT_EQ(stamps.size(), expected.size()) << "no refresh after the stop";
}

TEST(DisplayLink, RefreshesEveryPeriodWhileItsClockStandsStill)
{
    TestSupport::ManualClock clock;
    DisplayLink link(clock);
    link.setRefreshRate(100);
    int refreshes = 0;
    QObject::connect(&link, &DisplayLink::refresh, [&](uint64_t stamp) {
        EXPECT_EQ(stamp, clock.now());
        // With growing waits, 10 ms × (1 + 2 + ... + 100) is 50.5 s, well past the 20 s limit
        // below.
        if (++refreshes == 100)
            link.stop();
    });
    link.start();
    // About a second; a wait that grew by a period each refresh would take 50 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !link.isRunning(); }, 20000)) << refreshes;
}

TEST(DisplayLink, UnusableRatesFallBackTo60Hertz)
{
    DisplayLink link;
    link.setRefreshRate(0);
    EXPECT_EQ(link.refreshRate(), 60);
    link.setRefreshRate(144);
    EXPECT_EQ(link.refreshRate(), 144);
}
