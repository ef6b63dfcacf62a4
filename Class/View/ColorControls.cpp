#include "View/ColorControls.h"

#include "Shared/ZelvikFunctions.h"

#include <algorithm>
#include <cmath>

namespace {

QMatrix3x3 matrixOf(const float (&values)[9])
{
    return QMatrix3x3(values);
}

}

float ColorControls::filterInput(float value, float min, float max)
{
    return roundToHundredths(std::clamp(value, min, max));
}

ColorMatrix ColorMatrix::fromControls(const ColorControls &controls)
{
    // Saturation: mix of the colour with its luma.
    const float lr = 0.2126f, lg = 0.7152f, lb = 0.0722f;
    const float s = controls.saturation;
    const float saturation[9] = {
        lr * (1 - s) + s, lg * (1 - s), lb * (1 - s),
        lr * (1 - s), lg * (1 - s) + s, lb * (1 - s),
        lr * (1 - s), lg * (1 - s), lb * (1 - s) + s,
    };
    // Hue: a turn by the angle about the unit grey axis n = (1, 1, 1) / √3,
    // cos θ I + (1 − cos θ) n nᵀ + sin θ [n]×.
    const float c = std::cos(controls.hue), sn = std::sin(controls.hue) / std::sqrt(3.0f);
    const float t = (1 - c) / 3;
    const float hue[9] = {
        c + t, t - sn, t + sn,
        t + sn, c + t, t - sn,
        t - sn, t + sn, c + t,
    };
    // Brightness then contrast: k (x + b − 0.5) + 0.5.
    const float k = controls.contrast;
    const float offset = k * (controls.brightness - 0.5f) + 0.5f;
    ColorMatrix result;
    result.matrix = matrixOf(hue) * (matrixOf(saturation) * k);
    // A grey offset is on the hue's axis: the turn leaves it as it is.
    result.offset = QVector3D(offset, offset, offset);
    return result;
}

QVector3D ColorMatrix::map(const QVector3D &rgb) const
{
    QVector3D out = offset;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column)
            out[row] += matrix(row, column) * rgb[column];
        out[row] = std::clamp(out[row], 0.0f, 1.0f);
    }
    return out;
}
