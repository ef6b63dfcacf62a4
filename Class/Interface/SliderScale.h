#pragma once
// Sliders that stand for a real value: the integer slider moves in steps of
// 1/scale of the value. The colour sliders use hundredths; the play-rate
// slider millionths, so that its positions keep single precision.
#include <QAbstractSlider>
#include <cmath>

inline constexpr double kColorSliderScale = 100;
inline constexpr double kRateSliderScale = 1000000;

inline double sliderValue(const QAbstractSlider *slider, double scale)
{
    return slider->value() / scale;
}

inline void setSliderValue(QAbstractSlider *slider, double value, double scale)
{
    slider->setValue(int(std::lround(value * scale)));
}

inline void setSliderRange(QAbstractSlider *slider, double minimum, double maximum, double scale)
{
    slider->setRange(int(std::lround(minimum * scale)), int(std::lround(maximum * scale)));
}
