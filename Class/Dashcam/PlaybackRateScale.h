#pragma once
// The viewer-settings panel's play-rate slider: its position (0.5 to 3.0)
// and the rate (0.5 to 3 times normal speed) are related piecewise linearly,
// so that rates 0.5, 1, 2 and 3 sit at 0.5, 4/3, 13/6 and 3 and the range
// below normal speed takes as much of the slider as the range above it.

// The slider position of a play rate.
double playbackRateSliderPosition(double rate);

// The play rate of a slider position.
double playbackRateForSliderPosition(double position);

// Where the slider goes for normal speed when it is reset.
inline constexpr double kNormalRateSliderPosition = 1.3333332538604736;
