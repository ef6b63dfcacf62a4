// The shadow's three box blurs against the Gaussian they stand for: odd box
// widths whose variances add up near the deviation's square, and a blurred
// point that spreads as the Gaussian does and keeps its weight.
#include "View/BoxBlur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(BoxBlur, BoxesAddUpToTheGaussiansVariance)
{
    for (const double sigma : {2.5, 3.0, 4.0, 6.0, 10.0}) {
        SCOPED_TRACE(sigma);
        double variance = 0;
        for (const int width : boxWidthsForGaussian(sigma)) {
            EXPECT_EQ(width % 2, 1);
            variance += (width * width - 1) / 12.0;
        }
        EXPECT_NEAR(variance, sigma * sigma, 0.15 * sigma * sigma);
    }
}

TEST(BoxBlur, APointSpreadsAsTheGaussianDoes)
{
    constexpr int Size = 61, Middle = Size / 2;
    constexpr double Sigma = 4;
    std::vector<uint8_t> plane(Size * Size, 0);
    // A square of full alpha, so that its blur stays well above rounding.
    for (int y = Middle - 2; y <= Middle + 2; ++y)
        for (int x = Middle - 2; x <= Middle + 2; ++x)
            plane[size_t(y * Size + x)] = 255;
    boxBlurAlpha(plane.data(), Size, Size, Size, Sigma);
    double weight = 0, spread = 0;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const double level = plane[size_t(y * Size + x)];
            weight += level;
            spread += level * ((x - Middle) * (x - Middle));
        }
    EXPECT_NEAR(weight, 25 * 255, 25 * 255 * 0.02);
    // The square's own variance across (2) and the blur's add up.
    EXPECT_NEAR(spread / weight, 2 + Sigma * Sigma, 0.15 * Sigma * Sigma);
    // Symmetric about the middle.
    EXPECT_EQ(plane[size_t(Middle * Size + Middle - 7)], plane[size_t(Middle * Size + Middle + 7)]);
}
