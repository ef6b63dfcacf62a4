#include "View/GaussianBlur.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <vector>

namespace {

constexpr int WeightBits = 16;

// Integer weights summing to about 1 << 16, so that a pass is all integer
// work.
std::vector<uint32_t> kernelFor(double sigma)
{
    const int radius = int(std::ceil(3 * sigma));
    std::vector<double> weights(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += weights[size_t(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma));
    std::vector<uint32_t> kernel(weights.size());
    for (size_t i = 0; i < weights.size(); ++i)
        kernel[i] = uint32_t(std::lround(weights[i] / sum * (1 << WeightBits)));
    return kernel;
}

uint8_t rounded(uint32_t sum)
{
    return uint8_t(std::min<uint32_t>(255, (sum + (1u << (WeightBits - 1))) >> WeightBits));
}

// sums[x] += weight × source[x] over the row. The restrict pointers tell
// the compiler that the bytes read are not the sums written, so that it
// vectorises the loop.
void addWeighted(uint32_t *__restrict sums, const uint8_t *__restrict source, uint32_t weight, int width)
{
    for (int x = 0; x < width; ++x)
        sums[x] += weight * source[x];
}

struct Buffers {
    std::vector<uint8_t> paddedRow;
    std::vector<uint8_t> rows;
    std::vector<uint32_t> sums;
};

}

void gaussianBlurAlpha(uint8_t *plane, int width, int height, int stride, double sigma)
{
    if (sigma < 0.1 || width <= 0 || height <= 0)
        return;
    const std::vector<uint32_t> kernel = kernelFor(sigma);
    const int radius = int(kernel.size() / 2);
    thread_local Buffers buffers;
    std::vector<uint32_t> &sums = buffers.sums;
    sums.resize(size_t(width));

    // Along the rows: each row copied between zero margins of the kernel's
    // radius, then summed tap by tap over the whole row.
    std::vector<uint8_t> &padded = buffers.paddedRow;
    padded.assign(size_t(width + 2 * radius), 0);
    for (int y = 0; y < height; ++y) {
        uint8_t *row = plane + std::ptrdiff_t(y) * stride;
        std::copy(row, row + width, padded.begin() + radius);
        std::fill(sums.begin(), sums.end(), 0u);
        for (int j = 0; j <= 2 * radius; ++j)
            addWeighted(sums.data(), padded.data() + j, kernel[size_t(j)], width);
        for (int x = 0; x < width; ++x)
            row[x] = rounded(sums[size_t(x)]);
    }

    // Down the columns: the rows copied between zero rows of the radius,
    // then each output row summed from the rows around it.
    std::vector<uint8_t> &rows = buffers.rows;
    rows.assign(size_t(width) * size_t(height + 2 * radius), 0);
    for (int y = 0; y < height; ++y)
        std::copy(plane + std::ptrdiff_t(y) * stride, plane + std::ptrdiff_t(y) * stride + width,
                  rows.begin() + std::ptrdiff_t(y + radius) * width);
    for (int y = 0; y < height; ++y) {
        std::fill(sums.begin(), sums.end(), 0u);
        for (int j = 0; j <= 2 * radius; ++j)
            addWeighted(sums.data(), rows.data() + std::ptrdiff_t(y + j) * width, kernel[size_t(j)], width);
        uint8_t *row = plane + std::ptrdiff_t(y) * stride;
        for (int x = 0; x < width; ++x)
            row[x] = rounded(sums[size_t(x)]);
    }
}
