#include "View/GaussianBlur.h"

#include <cmath>
#include <vector>

namespace {

// Integer weights summing to 1 << 16, so that a pass is all integer work.
std::vector<uint32_t> kernelFor(double sigma)
{
    const int radius = int(std::ceil(3 * sigma));
    std::vector<double> weights(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        weights[size_t(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma));
        sum += weights[size_t(i + radius)];
    }
    std::vector<uint32_t> kernel(weights.size());
    for (size_t i = 0; i < weights.size(); ++i)
        kernel[i] = uint32_t(std::lround(weights[i] / sum * 65536));
    return kernel;
}

// One pass along a line of count samples spaced by stride; edges read as 0.
void blurLine(const uint8_t *source, uint8_t *target, int count, qsizetype stride,
              const std::vector<uint32_t> &kernel)
{
    const int radius = int(kernel.size() / 2);
    for (int i = 0; i < count; ++i) {
        const int from = std::max(0, i - radius), to = std::min(count - 1, i + radius);
        uint32_t sum = 0;
        for (int j = from; j <= to; ++j)
            sum += kernel[size_t(j - i + radius)] * source[j * stride];
        target[i * stride] = uint8_t(std::min<uint32_t>(255, (sum + 32768) >> 16));
    }
}

}

void gaussianBlurAlpha(QImage &alpha, double sigma)
{
    if (sigma < 0.1 || alpha.isNull())
        return;
    const std::vector<uint32_t> kernel = kernelFor(sigma);
    const int width = alpha.width(), height = alpha.height();
    const qsizetype bpl = alpha.bytesPerLine();
    QImage scratch(alpha.size(), QImage::Format_Alpha8);
    for (int y = 0; y < height; ++y)
        blurLine(alpha.constScanLine(y), scratch.scanLine(y), width, 1, kernel);
    uint8_t *target = alpha.bits();
    const uint8_t *source = scratch.constBits();
    for (int x = 0; x < width; ++x)
        blurLine(source + x, target + x, height, bpl, kernel);
}
