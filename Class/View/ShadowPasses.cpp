#include "View/ShadowPasses.h"

#include "View/BoxBlur.h"
#include "View/GaussianBlur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int Opaque = 255;
constexpr int FactorBits = 16;
constexpr double MinimumBoxSigma = 2.5;

// What n passes make of one pixel, by the drawing's alpha and the shadow's:
// each channel is drawing × drawn + shadow colour × shaded, in 1/65536.
// One pass is A = drawing + (1 - drawing alpha) × shadow; n passes are
// A × (1 + B + … + B^(n-1)), B being what both layers let through.
struct PassFactors {
    uint32_t drawn;
    uint32_t shaded;
};

// The factors for every pair of alphas, drawing alpha major; kept per
// thread for the last number of passes.
const std::vector<PassFactors> &passFactors(int passes)
{
    thread_local int tablePasses = -1;
    thread_local std::vector<PassFactors> table;
    if (tablePasses != passes) {
        table.resize((Opaque + 1) * (Opaque + 1));
        for (int drawing = 0; drawing <= Opaque; ++drawing) {
            const int through = Opaque - drawing;
            for (int shadow = 0; shadow <= Opaque; ++shadow) {
                const double b = double(through * (Opaque - shadow)) / (Opaque * Opaque);
                const double sum = b == 1 ? passes : (1 - std::pow(b, passes)) / (1 - b);
                const double under = double(through * shadow) / (Opaque * Opaque);
                table[size_t(drawing * (Opaque + 1) + shadow)] = {uint32_t(std::lround(sum * (1 << FactorBits))),
                                                                  uint32_t(std::lround(under * sum * (1 << FactorBits)))};
            }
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

// Wide sums, so that even a channel above its alpha cannot wrap.
int channel(uint64_t drawing, uint64_t shadow, const PassFactors &factors)
{
    return int(std::min<uint64_t>(Opaque, (drawing * factors.drawn + shadow * factors.shaded +
                                           (uint64_t(1) << (FactorBits - 1))) >> FactorBits));
}

// What the passes make of a pixel the drawing leaves clear, by the shadow's
// alpha: most of the pixels around the text, looked up in a small table
// rather than in the large one of every pair of alphas.
using ShadowOnly = std::array<QRgb, Opaque + 1>;

ShadowOnly shadowOnlyPixels(QRgb shadowColor, const std::vector<PassFactors> &factors)
{
    ShadowOnly pixels;
    for (int sAlpha = 0; sAlpha <= Opaque; ++sAlpha) {
        const PassFactors &f = factors[size_t(sAlpha)];
        pixels[size_t(sAlpha)] = qRgba(channel(0, qRed(shadowColor), f), channel(0, qGreen(shadowColor), f),
                                       channel(0, qBlue(shadowColor), f), channel(0, Opaque, f));
    }
    return pixels;
}

// The passes over count pixels of a row: the drawing's, and the shadow's
// alphas (none: no shadow there).
void compositeSpan(const QRgb *drawing, const uint8_t *shadowAlpha, QRgb shadowColor, int count,
                   const std::vector<PassFactors> &factors, const ShadowOnly &shadowOnly, QRgb *out)
{
    for (int x = 0; x < count; ++x) {
        const QRgb o = drawing[x];
        const int oAlpha = qAlpha(o);
        const int sAlpha = shadowAlpha ? shadowAlpha[x] : 0;
        if (oAlpha == Opaque || (oAlpha | sAlpha) == 0) {
            out[x] = o;
            continue;
        }
        if (oAlpha == 0) {
            out[x] = shadowOnly[size_t(sAlpha)];
            continue;
        }
        const PassFactors &f = factors[size_t(oAlpha * (Opaque + 1) + sAlpha)];
        out[x] = qRgba(channel(qRed(o), qRed(shadowColor), f), channel(qGreen(o), qGreen(shadowColor), f),
                       channel(qBlue(o), qBlue(shadowColor), f), channel(oAlpha, Opaque, f));
    }
}

}

void drawShadowPasses(const QImage &drawing, const ShadowPasses &shadow, QImage &target, const QRect *inkBounds)
{
    const QRect ink = shadow.passes == 0 ? QRect() : inkBounds ? *inkBounds & drawing.rect() : inkOf(drawing);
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
    // Three boxes look like the Gaussian once each is three pixels or wider,
    // and cost the same whatever the deviation.
    if (sigma >= MinimumBoxSigma)
        boxBlurAlpha(plane.data(), area.width(), area.height(), area.width(), sigma);
    else
        gaussianBlurAlpha(plane.data(), area.width(), area.height(), area.width(), sigma);
    const int colorAlpha = shadow.color.alpha();
    if (colorAlpha != Opaque) {
        for (uint8_t &alpha : plane)
            alpha = uint8_t(alpha * colorAlpha / Opaque);
    }
    const QRgb shadowColor = qRgb(shadow.color.red(), shadow.color.green(), shadow.color.blue());

    // Where the shadow plane lies in the target: rows are worked in three
    // spans, the middle one over the plane.
    const QRect shadowArea = area.translated(shadow.offset) & target.rect();
    const std::vector<PassFactors> &factors = passFactors(shadow.passes);
    const ShadowOnly shadowOnly = shadowOnlyPixels(shadowColor, factors);
    const int width = target.width(), height = target.height();
    for (int y = 0; y < height; ++y) {
        const auto *source = reinterpret_cast<const QRgb *>(drawing.constScanLine(y));
        auto *out = reinterpret_cast<QRgb *>(target.scanLine(y));
        if (y < shadowArea.top() || y > shadowArea.bottom()) {
            compositeSpan(source, nullptr, shadowColor, width, factors, shadowOnly, out);
            continue;
        }
        const uint8_t *alphaRow = plane.data() + qsizetype(y - shadow.offset.y() - area.top()) * area.width() +
                                  (shadowArea.left() - shadow.offset.x() - area.left());
        const int left = shadowArea.left(), right = shadowArea.right() + 1;
        compositeSpan(source, nullptr, shadowColor, left, factors, shadowOnly, out);
        compositeSpan(source + left, alphaRow, shadowColor, right - left, factors, shadowOnly, out + left);
        compositeSpan(source + right, nullptr, shadowColor, width - right, factors, shadowOnly, out + right);
    }
}
