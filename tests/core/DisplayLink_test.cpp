#include "Platform/DisplayLink.h"

#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

TEST(DisplayLink, TicksAtTheRefreshRateWithRisingStampsUntilStopped)
{
    DisplayLink link;
    link.setRefreshRate(100);
    std::vector<uint64_t> stamps;
    QObject::connect(&link, &DisplayLink::refresh, [&](uint64_t stamp) { stamps.push_back(stamp); });
    const uint64_t before = hostTimeNow();
    link.start();
    EXPECT_TRUE(link.isRunning());
    QTest::qWait(500);
    link.stop();
    const size_t ticks = stamps.size();
    EXPECT_GE(ticks, 20u);   // a loaded machine may miss refreshes, never add them
    EXPECT_LE(ticks, 52u);
    ASSERT_FALSE(stamps.empty());
    EXPECT_GE(stamps.front(), before);
    for (size_t i = 1; i < stamps.size(); ++i)
        EXPECT_GT(stamps[i], stamps[i - 1]);
    QTest::qWait(100);
    EXPECT_EQ(stamps.size(), ticks);
}

TEST(DisplayLink, UnusableRatesFallBackTo60Hertz)
{
    DisplayLink link;
    link.setRefreshRate(0);
    EXPECT_EQ(link.refreshRate(), 60);
    link.setRefreshRate(144);
    EXPECT_EQ(link.refreshRate(), 144);
}
