/*
 * Measures the text at rising sizes and steps back one at the first overflow.
 */
#include "SubtitleAutoFontSize.h"

namespace SubtitleAutoFontSize {

int fontSize(double availableWidth, const std::function<double(int size)> &textWidth)
{
    for (int size = minSize; size <= maxSize; ++size)
        if (textWidth(size) > availableWidth)
            return size - 1;
    return maxSize;
}

double availableWidth(double hMarginPercent)
{
    // A margin of 5 leaves 576 points.
    return 640 * (1 - 2 * hMarginPercent / 100);
}

}
