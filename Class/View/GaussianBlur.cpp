#include "View/GaussianBlur.h"

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <vector>

namespace {

// Levels are worked in 1/256 steps (a byte shifted up by 8) and weights in
// 1/65536, both 16 bits wide, so that a tap is a 16-bit high multiply and
// an add, eight lanes to a 128-bit vector.
constexpr int LevelShift = 8;
constexpr int WeightBits = 16;

std::vector<uint16_t> kernelFor(double sigma)
{
    const int radius = int(std::ceil(3 * sigma));
    std::vector<double> weights(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += weights[size_t(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma));
    std::vector<uint16_t> kernel(weights.size());
    for (size_t i = 0; i < weights.size(); ++i)
        kernel[i] = uint16_t(std::min<long>(0xffff, std::lround(weights[i] / sum * (1 << WeightBits))));
    return kernel;
}

// sums[x] += weight × levels[x] / 65536 over the row. The products are cut
// down, half a step each on average, which the sums' start makes good.
// The restrict pointers tell the compiler that the levels read are not the
// sums written, so that it vectorises the loop.
void addWeighted(uint16_t *__restrict sums, const uint16_t *__restrict levels, uint16_t weight, int width)
{
    for (int x = 0; x < width; ++x)
        sums[x] = uint16_t(sums[x] + ((uint32_t(levels[x]) * weight) >> WeightBits));
}

// The row at levels, of width, convolved with the kernel into sums; the
// kernel's taps are step apart in levels.
void convolve(uint16_t *__restrict sums, const uint16_t *levels, std::ptrdiff_t step,
              const std::vector<uint16_t> &kernel, int width)
{
    std::fill_n(sums, width, uint16_t(kernel.size() / 2));
    for (size_t j = 0; j < kernel.size(); ++j)
        addWeighted(sums, levels + std::ptrdiff_t(j) * step, kernel[j], width);
}

struct Buffers {
    std::vector<uint16_t> paddedRow;
    std::vector<uint16_t> rows;
    std::vector<uint16_t> sums;
};

}

void gaussianBlurAlpha(uint8_t *plane, int width, int height, int stride, double sigma)
{
    if (sigma < 0.1 || width <= 0 || height <= 0)
        return;
    const std::vector<uint16_t> kernel = kernelFor(sigma);
    const int radius = int(kernel.size() / 2);
    thread_local Buffers buffers;

    // Along the rows: each row copied between zero margins of the kernel's
    // radius and summed tap by tap into the rows of a plane that has zero
    // rows of the radius above and below, for the columns.
    std::vector<uint16_t> &padded = buffers.paddedRow;
    padded.assign(size_t(width + 2 * radius), 0);
    std::vector<uint16_t> &rows = buffers.rows;
    rows.assign(size_t(width) * size_t(height + 2 * radius), 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t *row = plane + std::ptrdiff_t(y) * stride;
        std::transform(row, row + width, padded.begin() + radius,
                       [](uint8_t level) { return uint16_t(level << LevelShift); });
        convolve(rows.data() + std::ptrdiff_t(y + radius) * width, padded.data(), 1, kernel, width);
    }

    // Down the columns: each output row summed from the rows around it.
    std::vector<uint16_t> &sums = buffers.sums;
    sums.resize(size_t(width));
    for (int y = 0; y < height; ++y) {
        convolve(sums.data(), rows.data() + std::ptrdiff_t(y) * width, width, kernel, width);
        uint8_t *row = plane + std::ptrdiff_t(y) * stride;
        for (int x = 0; x < width; ++x)
            row[x] = uint8_t(std::min(255, (sums[size_t(x)] + (1 << (LevelShift - 1))) >> LevelShift));
    }
}
