/*
 * Checks the arithmetic that turns G-sensor samples and play times into graph positions. Samples
 * become points whose x depends on how many there are and whose y is measured from an axis
 * baseline. Play times are cut to whole seconds, and these are scaled to the cursor's x.
 */
#include "Dashcam/GSensorGraph.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>
#include <vector>

namespace {

std::vector<float> samples(size_t count, float value = 0)
{
    return std::vector<float>(count, value);
}

}

TEST(GSensorGraph, SampleCountsSetTheHorizontalPacking)
{
    struct Case {
        size_t count;
        double lastX;
        int samplesAtFirstX;
    };
    // Up to 200 samples get one point each. Beyond that, count / 200 in whole numbers share an x:
    // 400 gives 2, while 250 still gives 1 and so runs on to 249.
    const Case cases[] = {{150, 149, 1}, {199, 198, 1}, {200, 199, 1}, {250, 249, 1}, {400, 199, 2}, {600, 199, 3}};
    for (const Case &c : cases) {
        const auto values = samples(c.count);
        const QList<QPointF> points = gSensorCurvePoints(values, kGSensorXBaseline);
        ASSERT_EQ(points.size(), qsizetype(c.count));
        EXPECT_EQ(points.first().x(), 0);
        EXPECT_EQ(points.last().x(), c.lastX) << c.count;
        EXPECT_EQ(std::count_if(points.begin(), points.end(), [](const QPointF &p) { return p.x() == 0; }),
                  c.samplesAtFirstX)
            << c.count;
    }
    EXPECT_TRUE(gSensorCurvePoints({}, kGSensorXBaseline).isEmpty());
}

TEST(GSensorGraph, SamplesSitAboutTheirAxisBaseline)
{
    // A sample of 0.5 lies 10 above the Y baseline of 50, so one unit is 20 points. At that scale
    // the X baseline is 40 and the Z baseline 60.
    const std::vector<float> values{1.0f, -1.0f, 0.0f, 0.5f};
    EXPECT_EQ(gSensorCurvePoints(values, kGSensorXBaseline)[0], QPointF(0, 60));
    EXPECT_EQ(gSensorCurvePoints(values, kGSensorZBaseline)[1], QPointF(1, 40));
    EXPECT_EQ(gSensorCurvePoints(values, kGSensorYBaseline)[2], QPointF(2, 50));
    EXPECT_EQ(gSensorCurvePoints(values, kGSensorYBaseline)[3], QPointF(3, 60));
}

TEST(GSensorGraph, CursorMovesByWholePointsPerSecond)
{
    struct Case {
        int32_t total;
        int32_t current;
        std::optional<int32_t> x;
    };
    // The step is 200 / total in whole numbers: 100 seconds give 2 points each, so second 50 is at
    // 100. At 250 seconds the step is still 1. A total of 0 has no cursor.
    const Case cases[] = {{60, 12, 36}, {60, 60, 180}, {100, 50, 100}, {200, 17, 17},
                          {250, 249, 249}, {0, 5, std::nullopt}, {1, 1, 200}};
    for (const Case &c : cases)
        EXPECT_EQ(gSensorCursorX(c.total, c.current), c.x) << c.total << " " << c.current;
}

TEST(GSensorGraph, PlayTimesBecomeWholeSecondsSafely)
{
    struct Case {
        double seconds;
        int32_t whole;
    };
    // Fractions are cut towards zero, so -0.5 gives 0. Values outside the range stop at its ends,
    // since C++ leaves a direct cast of them undefined.
    const Case cases[] = {{12.9, 12}, {249.5, 249}, {-0.5, 0}, {-1.5, -1}, {std::nan(""), 0},
                          {1e12, std::numeric_limits<int32_t>::max()},
                          {-std::numeric_limits<double>::infinity(), std::numeric_limits<int32_t>::min()}};
    for (const Case &c : cases)
        EXPECT_EQ(gSensorWholeSeconds(c.seconds), c.whole) << c.seconds;
}
