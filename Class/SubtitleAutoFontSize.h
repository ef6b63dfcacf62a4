#pragma once
// The subtitle font size chosen by characters per line: the largest whole
// size, from 10 points up, at which the test text fits the width; 9 when
// even 10 points is too wide. The search stops at maxSize, so a font that
// measures nothing (a font removed while running) cannot keep it going.
#include <functional>

namespace SubtitleAutoFontSize {

inline constexpr int minSize = 10;
inline constexpr int maxSize = 500;

// textWidth gives the test text's width at a size, in points.
int fontSize(double availableWidth, const std::function<double(int size)> &textWidth);

// The width the subtitles may take on the 640-point picture, less the
// horizontal margin (per cent) on both sides.
double availableWidth(double hMarginPercent);

}
