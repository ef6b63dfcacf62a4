#include "Dashcam/PlaybackRateScale.h"

namespace {

// 5/6, 4/3, 13/6 and 5/12 as the slider's single-precision values hold them.
constexpr double K = 0.8333333134651184;
constexpr double M1 = 1.3333333134651184;
constexpr double M2 = 2.166666626930237;
constexpr double H = 0.4166666567325592;
// The position of rate 2, compared in single precision.
constexpr float kDoubleRatePosition = 2.5833332538604736f;

}

double playbackRateSliderPosition(double rate)
{
    if (rate <= 1)
        return (rate - 0.5) * K * 2 + 0.5;
    if (rate <= 2)
        return (rate - 1) * K + M1;
    return (rate - 2) * K + M2;
}

double playbackRateForSliderPosition(double position)
{
    if (position <= M1)
        return (position - 0.5) * 0.25 / H + 0.5;
    if (float(position) <= kDoubleRatePosition)
        return (position - M1) * 0.5 / H + 1;
    return (position - M2) * 0.5 / H + 2;
}
