#include "View/BoxBlur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// Levels are worked in 1/256 steps (a byte shifted up by 8), so that the
// three passes round once at the end rather than at each pass.
constexpr int LevelShift = 8;

// One box along a row of count levels, from `in` to `out`.
void boxAlongRow(const uint16_t *in, uint16_t *out, int count, int radius)
{
    const float scale = 1.0f / float(2 * radius + 1);
    uint32_t sum = 0;
    for (int i = 0; i < std::min(radius, count); ++i)
        sum += in[i];
    for (int i = 0; i < count; ++i) {
        if (i + radius < count)
            sum += in[i + radius];
        out[i] = uint16_t(float(sum) * scale + 0.5f);
        if (i - radius >= 0)
            sum -= in[i - radius];
    }
}

// One box down the columns of a plane, from `in` to `out`: a sum per
// column, moved on by a row at each step.
void boxDownColumns(const uint16_t *in, uint16_t *out, int width, int height, int radius,
                    std::vector<uint32_t> &sums)
{
    const float scale = 1.0f / float(2 * radius + 1);
    sums.assign(size_t(width), 0);
    const auto add = [&](int y) {
        const uint16_t *__restrict row = in + std::ptrdiff_t(y) * width;
        uint32_t *__restrict sum = sums.data();
        for (int x = 0; x < width; ++x)
            sum[x] += row[x];
    };
    for (int y = 0; y < std::min(radius, height); ++y)
        add(y);
    for (int y = 0; y < height; ++y) {
        if (y + radius < height)
            add(y + radius);
        uint16_t *__restrict row = out + std::ptrdiff_t(y) * width;
        const uint32_t *__restrict sum = sums.data();
        for (int x = 0; x < width; ++x)
            row[x] = uint16_t(float(sum[x]) * scale + 0.5f);
        if (y - radius >= 0) {
            const uint16_t *__restrict leaving = in + std::ptrdiff_t(y - radius) * width;
            uint32_t *__restrict moved = sums.data();
            for (int x = 0; x < width; ++x)
                moved[x] -= leaving[x];
        }
    }
}

struct Buffers {
    std::vector<uint16_t> first, second;
    std::vector<uint32_t> sums;
};

}

std::array<int, 3> boxWidthsForGaussian(double sigma)
{
    // n boxes of widths wl and wl + 2 whose variances, (w² - 1) / 12 each,
    // add up nearest to σ².
    constexpr int n = 3;
    const double variance = 12 * sigma * sigma;
    int lower = int(std::floor(std::sqrt(variance / n + 1)));
    if (lower % 2 == 0)
        --lower;
    const int lowerCount = int(std::lround((variance - n * lower * lower - 4 * n * lower - 3 * n) / (-4 * lower - 4)));
    std::array<int, 3> widths{};
    for (int i = 0; i < n; ++i)
        widths[size_t(i)] = i < lowerCount ? lower : lower + 2;
    return widths;
}

void boxBlurAlpha(uint8_t *plane, int width, int height, int stride, double sigma)
{
    if (width <= 0 || height <= 0)
        return;
    const std::array<int, 3> widths = boxWidthsForGaussian(sigma);
    thread_local Buffers buffers;
    const size_t size = size_t(width) * size_t(height);
    buffers.first.resize(size);
    buffers.second.resize(size);
    uint16_t *a = buffers.first.data(), *b = buffers.second.data();
    for (int y = 0; y < height; ++y) {
        const uint8_t *row = plane + std::ptrdiff_t(y) * stride;
        std::transform(row, row + width, a + std::ptrdiff_t(y) * width,
                       [](uint8_t level) { return uint16_t(level << LevelShift); });
    }
    // Along the rows: a to b, b to a, a to b; down the columns: b to a, a to
    // b, b to a.
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y)
            boxAlongRow(a + std::ptrdiff_t(y) * width, b + std::ptrdiff_t(y) * width, width, widths[size_t(pass)] / 2);
        std::swap(a, b);
    }
    for (int pass = 0; pass < 3; ++pass) {
        boxDownColumns(a, b, width, height, widths[size_t(pass)] / 2, buffers.sums);
        std::swap(a, b);
    }
    for (int y = 0; y < height; ++y) {
        uint8_t *row = plane + std::ptrdiff_t(y) * stride;
        const uint16_t *levels = a + std::ptrdiff_t(y) * width;
        for (int x = 0; x < width; ++x)
            row[x] = uint8_t(std::min(255, (levels[x] + (1 << (LevelShift - 1))) >> LevelShift));
    }
}
