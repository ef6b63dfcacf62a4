/*
 * Turns G-sensor samples and play times into graph coordinates; sample x positions and the
 * cursor's x are both worked out with whole-number division against the same graph width.
 */
#include "Dashcam/GSensorGraph.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int32_t kGraphWidth = 200;
constexpr float kSampleScale = 20;

}

QList<QPointF> gSensorCurvePoints(std::span<const float> samples, float baseline)
{
    const int32_t count = int32_t(samples.size());
    // The step is at least 1, so the division below is defined. 450 samples give step 2, and x
    // runs from 0 to 224.
    const int32_t step = count <= kGraphWidth - 1 ? 1 : count / kGraphWidth;
    QList<QPointF> points;
    points.reserve(count);
    for (int32_t i = 0; i < count; ++i)
        points.append(QPointF(i / step, samples[i] * kSampleScale + baseline));
    return points;
}

int32_t gSensorWholeSeconds(double seconds)
{
    if (std::isnan(seconds))
        return 0;
    // Clamping comes before the cast because converting an out-of-range double to an integer is
    // undefined.
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    return int32_t(std::clamp(std::trunc(seconds), lowest, highest));
}

std::optional<int32_t> gSensorCursorX(int32_t total, int32_t currTime)
{
    if (total == 0)
        return std::nullopt;
    // A length of 60 gives 3 points per second; lengths above 200 would divide to 0 and are raised
    // to 1.
    const int32_t pointsPerSecond = std::max(kGraphWidth / total, 1);
    return currTime * pointsPerSecond;
}
