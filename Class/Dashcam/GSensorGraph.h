#pragma once
// The geometry of the G-sensor graph, in graph points with y growing upward:
// each axis is a curve about its own baseline over about 200 points of width,
// and the cursor is a vertical line at the play position.
#include <QList>
#include <QPointF>
#include <cstdint>
#include <optional>
#include <span>

inline constexpr float kGSensorXBaseline = 40;
inline constexpr float kGSensorYBaseline = 50;
inline constexpr float kGSensorZBaseline = 60;
inline constexpr float kGSensorCursorBottom = 10;
inline constexpr float kGSensorCursorTop = 80;

// The points of one axis's curve: up to 199 samples one point apart, more
// samples packed by whole steps of n / 200 samples a point.
QList<QPointF> gSensorCurvePoints(std::span<const float> samples, float baseline);

// A play time or length truncated toward zero to whole seconds; 0 for NaN,
// and held within the 32-bit range.
int32_t gSensorWholeSeconds(double seconds);

// The cursor's x for whole seconds of play; none when the length is 0.
std::optional<int32_t> gSensorCursorX(int32_t total, int32_t currTime);
