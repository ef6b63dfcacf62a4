/*
 * Checks the colour controls from raw slider input to mapped colour. Inputs are limited to their
 * range and rounded, the four settings are folded into one ColorMatrix, and the matrix is applied
 * to RGB triples whose results are worked out by hand. Each matrix is built from its own settings,
 * so the tests share no state and can run in any order.
 */
#include "View/ColorControls.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Compares channel by channel, so a failure names the channel that is off. The default tolerance
// leaves room for float rounding in the matrix.
void expectColor(const QVector3D &actual, const QVector3D &expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

// The argument order is brightness, saturation, contrast, hue. The values that change nothing are
// 0, 1, 1, 0, so a row that varies one argument shows that control alone.
ColorControls controls(float brightness, float saturation, float contrast, float hue)
{
    ColorControls c;
    c.brightness = brightness;
    c.saturation = saturation;
    c.contrast = contrast;
    c.hue = hue;
    return c;
}

}

TEST(ColorControls, InputsAreClampedAndRoundedToHundredths)
{
    // The limit holds after rounding too: -3.5 ends at -3.14. A half rounds away from zero, so
    // -0.125 gives -0.13 and not -0.12.
    struct Case { float value, min, max, expected; } cases[] = {
        {1.234f, ColorControls::minBrightness, ColorControls::maxBrightness, 1.0f},
        {-3.5f, ColorControls::minHue, ColorControls::maxHue, -3.14f},
        {0.456f, ColorControls::minContrast, ColorControls::maxContrast, 0.46f},
        {-0.2f, ColorControls::minSaturation, ColorControls::maxSaturation, 0.0f},
        {2.5f, ColorControls::minSaturation, ColorControls::maxSaturation, 2.0f},
        {-0.125f, ColorControls::minBrightness, ColorControls::maxBrightness, -0.13f},
    };
    for (const Case &c : cases)
        EXPECT_FLOAT_EQ(ColorControls::filterInput(c.value, c.min, c.max), c.expected) << c.value;
}

TEST(ColorControls, TheDefaultsLeaveColoursAsTheyAre)
{
    const ColorControls neutral;
    EXPECT_TRUE(neutral.isNeutral());
    const ColorMatrix map = ColorMatrix::fromControls(neutral);
    for (const QVector3D &rgb : {QVector3D(0, 0, 0), QVector3D(1, 1, 1), QVector3D(0.8f, 0.1f, 0.3f)})
        expectColor(map.map(rgb), rgb);
}

TEST(ColorControls, EachControlDoesItsOwnMaths)
{
    const QVector3D colour(0.6f, 0.2f, 0.4f);
    // For this colour the luma is about 0.29948. Saturation 2 then gives 2 * 0.2 - 0.29948, about
    // 0.10052, for green.
    const float luma = 0.2126f * 0.6f + 0.7152f * 0.2f + 0.0722f * 0.4f;
    // Contrast 2 takes green from 0.2 to (0.2 - 0.5) * 2 + 0.5 = -0.1, which is cut to 0. The last
    // row fixes the order of steps: red goes 0.6 + 0.1 = 0.7, then 0.6 at half contrast, while
    // contrast first would give 0.65.
    struct Case { const char *name; ColorControls controls; QVector3D expected; } cases[] = {
        {"brightness adds", controls(0.25f, 1, 1, 0), {0.85f, 0.45f, 0.65f}},
        {"brightness is clamped", controls(0.5f, 1, 1, 0), {1.0f, 0.7f, 0.9f}},
        {"contrast scales about 0.5", controls(0, 1, 2, 0), {0.7f, 0.0f, 0.3f}},
        {"contrast 0 is grey", controls(0, 1, 0, 0), {0.5f, 0.5f, 0.5f}},
        {"saturation 0 is the Rec. 709 luma", controls(0, 0, 1, 0), {luma, luma, luma}},
        {"saturation 2 doubles the distance from grey", controls(0, 2, 1, 0),
         {2 * 0.6f - luma, 0.4f - luma < 0 ? 0.0f : 0.4f - luma, 0.8f - luma}},
        {"brightness before contrast", controls(0.1f, 1, 0.5f, 0), {0.6f, 0.4f, 0.5f}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        expectColor(ColorMatrix::fromControls(c.controls).map(colour), c.expected);
    }
}

TEST(ColorControls, HueTurnsAboutTheGreyAxis)
{
    const float third = float(2 * M_PI / 3);
    // A third of a turn takes the primaries round; grey stays grey.
    const ColorMatrix turn = ColorMatrix::fromControls(controls(0, 1, 1, third));
    expectColor(turn.map(QVector3D(1, 0, 0)), QVector3D(0, 1, 0));
    expectColor(turn.map(QVector3D(0, 1, 0)), QVector3D(0, 0, 1));
    expectColor(turn.map(QVector3D(0.3f, 0.3f, 0.3f)), QVector3D(0.3f, 0.3f, 0.3f));
    // A turn keeps the sum of the channels.
    const QVector3D turned = ColorMatrix::fromControls(controls(0, 1, 1, 1.0f)).map(QVector3D(0.5f, 0.2f, 0.3f));
    // The input sums to 1. The colour is close enough to grey that no channel reaches 0 or 1
    // during the turn, where clamping would change the sum.
    EXPECT_NEAR(turned.x() + turned.y() + turned.z(), 1.0f, 1e-5f);
}
