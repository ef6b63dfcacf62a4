#include "SubtitleAutoFontSize.h"

#include <gtest/gtest.h>

TEST(SubtitleAutoFontSize, FirstTooWideSizeMinusOneAtLeastNine)
{
    struct Case {
        double available;
        double widthPerPoint;  // the test text's width grows with the size
        int expected;
    } cases[] = {
        {640, 32, 20},     // 20 pt gives 640: fits; 21 is the first too wide
        {640, 32.5, 19},
        {512, 32, 16},     // a margin of 10 % on both sides leaves 512
        {640, 100, 9},     // even 10 points is too wide
        {640, 0.001, SubtitleAutoFontSize::maxSize},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SubtitleAutoFontSize::fontSize(c.available, [&](int size) { return size * c.widthPerPoint; }),
                  c.expected)
            << c.available << " " << c.widthPerPoint;
}

TEST(SubtitleAutoFontSize, AFontThatMeasuresNothingEndsTheSearch)
{
    int measured = 0;
    const int size = SubtitleAutoFontSize::fontSize(640, [&](int) {
        ++measured;
        return 0.0;
    });
    EXPECT_EQ(size, SubtitleAutoFontSize::maxSize);
    EXPECT_EQ(measured, SubtitleAutoFontSize::maxSize - SubtitleAutoFontSize::minSize + 1);
}

TEST(SubtitleAutoFontSize, MarginsCountOnBothSides)
{
    EXPECT_DOUBLE_EQ(SubtitleAutoFontSize::availableWidth(0), 640);
    EXPECT_DOUBLE_EQ(SubtitleAutoFontSize::availableWidth(10), 512);
}
