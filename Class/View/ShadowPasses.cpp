#include "View/ShadowPasses.h"

#include "View/GaussianBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int Opaque = 255;
constexpr int Transmittances = Opaque * Opaque + 1;

// 1 + B + … + B^(passes-1) for B = t / 255², t being the product of what
// the drawing and the shadow let through (0 to 255 each); kept per thread
// for the last number of passes.
const std::vector<float> &geometricSums(int passes)
{
    thread_local int tablePasses = -1;
    thread_local std::vector<float> table;
    if (tablePasses != passes) {
        table.resize(Transmittances);
        for (int t = 0; t < Transmittances; ++t) {
            const double b = double(t) / (Opaque * Opaque);
            table[size_t(t)] = t == Transmittances - 1 ? float(passes)
                                                       : float((1 - std::pow(b, passes)) / (1 - b));
        }
        tablePasses = passes;
    }
    return table;
}

// The rectangle of the pixels that are not transparent.
QRect inkOf(const QImage &drawing)
{
    const int width = drawing.width(), height = drawing.height();
    int left = width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(drawing.constScanLine(y));
        int first = 0;
        while (first < width && qAlpha(row[first]) == 0)
            ++first;
        if (first == width)
            continue;
        int last = width - 1;
        while (qAlpha(row[last]) == 0)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        if (top < 0)
            top = y;
        bottom = y;
    }
    return top < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

uint8_t channel(float value)
{
    return uint8_t(std::min(255.0f, value + 0.5f));
}

}

void drawShadowPasses(const QImage &drawing, const ShadowPasses &shadow, QImage &target)
{
    const QRect ink = shadow.passes > 0 ? inkOf(drawing) : QRect();
    if (ink.isEmpty()) {
        target.fill(Qt::transparent);
        return;
    }

    // The shadow's alpha: the drawing's, over the ink grown by the blur's
    // reach, blurred and scaled by the shadow colour's alpha.
    const double sigma = shadow.blurRadius / 2;
    const int reach = sigma >= 0.1 ? int(std::ceil(3 * sigma)) : 0;
    const QRect area = ink.adjusted(-reach, -reach, reach, reach) & drawing.rect();
    thread_local std::vector<uint8_t> plane;
    plane.resize(size_t(area.width()) * size_t(area.height()));
    for (int y = 0; y < area.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(drawing.constScanLine(area.top() + y)) + area.left();
        uint8_t *alpha = plane.data() + qsizetype(y) * area.width();
        for (int x = 0; x < area.width(); ++x)
            alpha[x] = uint8_t(qAlpha(row[x]));
    }
    gaussianBlurAlpha(plane.data(), area.width(), area.height(), area.width(), sigma);
    const int colorAlpha = shadow.color.alpha();
    const float red = shadow.color.red() / 255.0f, green = shadow.color.green() / 255.0f,
                blue = shadow.color.blue() / 255.0f;

    // Where the shadow plane lies in the target.
    const QRect shadowArea = area.translated(shadow.offset);
    const std::vector<float> &sums = geometricSums(shadow.passes);
    const int width = target.width(), height = target.height();
    for (int y = 0; y < height; ++y) {
        const auto *source = reinterpret_cast<const QRgb *>(drawing.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(target.scanLine(y));
        const bool shadowRow = y >= shadowArea.top() && y <= shadowArea.bottom();
        const uint8_t *alphaRow =
            shadowRow ? plane.data() + qsizetype(y - shadowArea.top()) * area.width() - shadowArea.left() : nullptr;
        for (int x = 0; x < width; ++x) {
            const QRgb o = source[x];
            const int oAlpha = qAlpha(o);
            const int sAlpha = alphaRow && x >= shadowArea.left() && x <= shadowArea.right()
                                   ? alphaRow[x] * colorAlpha / Opaque
                                   : 0;
            if (oAlpha == Opaque || (oAlpha == 0 && sAlpha == 0)) {
                out[x] = o;
                continue;
            }
            // One pass is A = drawing + (1 - drawing alpha) × shadow; n
            // passes are A × (1 + B + … + B^(n-1)).
            const int through = Opaque - oAlpha;
            const float g = sums[size_t(through * (Opaque - sAlpha))];
            const float under = through * float(sAlpha) / (Opaque * Opaque);
            out[x] = qRgba(channel((qRed(o) + under * red * Opaque) * g),
                           channel((qGreen(o) + under * green * Opaque) * g),
                           channel((qBlue(o) + under * blue * Opaque) * g),
                           channel((oAlpha + under * Opaque) * g));
        }
    }
}
