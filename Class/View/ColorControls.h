#pragma once
// The colour controls of the movie view and the half-turn flips of its
// picture. Brightness adds to each channel, contrast scales about 0.5,
// saturation mixes with the Rec. 709 luma, and hue turns colours about the
// grey axis; all four together are one affine map of RGB, applied in that
// order, which the view's shaders use as a matrix and an offset.
#include <QGenericMatrix>
#include <QVector3D>

struct ColorControls {
    // The ranges of the controls; values outside are clamped.
    static constexpr float minBrightness = -1, maxBrightness = 1;
    static constexpr float minSaturation = 0, maxSaturation = 2;
    static constexpr float minContrast = 0, maxContrast = 2;
    static constexpr float minHue = -3.14f, maxHue = 3.14f;

    float brightness = 0;
    float saturation = 1;
    float contrast = 1;
    float hue = 0;   // radians

    // The value clamped to its range and rounded to hundredths, as stored.
    static float filterInput(float value, float min, float max);

    bool isNeutral() const { return brightness == 0 && saturation == 1 && contrast == 1 && hue == 0; }
};

// out = matrix × rgb + offset, channels in 0..1, clamped by the user.
struct ColorMatrix {
    QMatrix3x3 matrix;
    QVector3D offset;

    static ColorMatrix fromControls(const ColorControls &controls);
    QVector3D map(const QVector3D &rgb) const;   // clamped to 0..1
    // Neutral controls: the colour stays as it is.
    bool isIdentity() const
    {
        return matrix.isIdentity() && offset.x() == 0 && offset.y() == 0 && offset.z() == 0;
    }
};

// The turn of the whole picture: upside down about the horizontal axis, or
// mirrored left to right about the vertical one. Only one applies at a time.
enum class PictureFlip { None, TopBottom, LeftRight };
