#include "View/GlyphMasks.h"

#include <QHash>
#include <QPainter>

#include <cmath>

namespace GlyphMasks {

size_t qHash(const FaceKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.hash);
}

}

namespace {

// Masks are made at this many phases a pixel, across and down: a glyph
// lands within a thirty-second of a pixel of where its outline would be
// drawn, near enough that the edges match a vector drawing to within
// rounding (a quarter or an eighth of a pixel shows).
constexpr int Phases = 16;

using GlyphMasks::Face;
using GlyphMasks::FaceKey;

struct MaskKey {
    FaceKey face;
    quint32 glyph;
    int phaseX, phaseY;
    double obliqueness, strokeWidth;
    bool operator==(const MaskKey &) const = default;
};

size_t qHash(const MaskKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.face, key.glyph, key.phaseX, key.phaseY, key.obliqueness, key.strokeWidth);
}

// A glyph's coverage (Format_Alpha8) and where its top left lies from the
// whole pixel of the glyph's origin.
struct Mask {
    QImage coverage;
    QPoint offset;
};

// What is kept per thread, each emptied when it grows past its bound (a
// window resized brings new sizes).
constexpr qsizetype MaximumFaces = 16;
constexpr qsizetype MaximumOutlines = 4096;
constexpr qsizetype MaximumMaskBytes = 16 * 1024 * 1024;

QHash<quint32, QPainterPath> &outlinesOfFace(const FaceKey &key)
{
    thread_local QHash<FaceKey, QHash<quint32, QPainterPath>> faces;
    if (faces.size() >= MaximumFaces && !faces.contains(key))
        faces.clear();
    return faces[key];
}

QPainterPath outlineOf(const Face &face, quint32 glyph)
{
    if (face.key.head.isEmpty())
        return face.font.pathForGlyph(glyph);
    QHash<quint32, QPainterPath> &outlines = outlinesOfFace(face.key);
    if (const auto found = outlines.constFind(glyph); found != outlines.constEnd())
        return *found;
    if (outlines.size() >= MaximumOutlines)
        outlines.clear();
    return *outlines.insert(glyph, face.font.pathForGlyph(glyph));
}

Mask makeMask(const QPainterPath &outline, const MaskKey &key)
{
    QPainterPath path = outline;
    if (key.obliqueness != 0)
        path = QTransform().shear(-key.obliqueness, 0).map(path);
    const double reach = key.strokeWidth / 2 + 1;
    const QPointF phase(double(key.phaseX) / Phases, double(key.phaseY) / Phases);
    const QRect pixels =
        path.controlPointRect().adjusted(-reach, -reach, reach, reach).translated(phase).toAlignedRect();
    Mask mask{QImage(pixels.size(), QImage::Format_Alpha8), pixels.topLeft()};
    mask.coverage.fill(0);
    if (path.isEmpty() || mask.coverage.isNull())
        return mask;
    QPainter painter(&mask.coverage);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(phase - QPointF(pixels.topLeft()));
    if (key.strokeWidth > 0)
        painter.strokePath(path, QPen(Qt::black, key.strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    else
        painter.fillPath(path, Qt::black);
    return mask;
}

const Mask &maskOf(const Face &face, const MaskKey &key)
{
    thread_local QHash<MaskKey, Mask> masks;
    thread_local qsizetype maskBytes = 0;
    thread_local Mask uncached;
    if (key.face.head.isEmpty())
        return uncached = makeMask(face.font.pathForGlyph(key.glyph), key);
    if (const auto found = masks.constFind(key); found != masks.constEnd())
        return *found;
    Mask mask = makeMask(outlineOf(face, key.glyph), key);
    const qsizetype bytes = mask.coverage.sizeInBytes();
    if (maskBytes + bytes > MaximumMaskBytes) {
        masks.clear();
        maskBytes = 0;
    }
    maskBytes += bytes;
    return *masks.insert(key, std::move(mask));
}

// x × a / 255 for the four bytes of x, as Qt's own compositing rounds it.
inline QRgb byteMultiply(QRgb x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

QRect compose(QImage &target, const Mask &mask, QPoint at, QRgb color)
{
    const QRect area = QRect(at, mask.coverage.size()) & target.rect();
    if (area.isEmpty())
        return area;
    const bool opaque = qAlpha(color) == 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar *coverage = mask.coverage.constScanLine(y - at.y()) + (area.left() - at.x());
        auto *out = reinterpret_cast<QRgb *>(target.scanLine(y)) + area.left();
        for (int x = 0; x < area.width(); ++x) {
            const uint m = coverage[x];
            if (m == 0)
                continue;
            if (m == 255 && opaque) {
                out[x] = color;
                continue;
            }
            const QRgb source = m == 255 ? color : byteMultiply(color, m);
            out[x] = source + byteMultiply(out[x], 255 - qAlpha(source));
        }
    }
    return area;
}

// The whole pixel and the phase of a coordinate, rounded to a phase.
std::pair<int, int> pixelAndPhase(double coordinate)
{
    const long steps = std::lround(coordinate * Phases);
    const long pixel = steps >= 0 ? steps / Phases : -((-steps + Phases - 1) / Phases);
    return {int(pixel), int(steps - pixel * Phases)};
}

}

namespace GlyphMasks {

Face faceOf(const QRawFont &font)
{
    if (!font.isValid())
        return {font, {}};
    FaceKey key{0, font.fontTable("head"), font.styleName(), font.pixelSize(), font.weight(),
                int(font.hintingPreference())};
    key.hash = qHashMulti(0, key.head, key.style, key.pixelSize, key.weight, key.hinting);
    return {font, std::move(key)};
}

QPainterPath glyphOutline(const Face &face, quint32 glyph)
{
    if (!face.font.isValid())
        return {};
    return outlineOf(face, glyph);
}

QRect drawGlyph(QImage &target, const Face &face, quint32 glyph, QPointF position, const Drawing &drawing,
                QRgb color)
{
    if (!face.font.isValid() || qAlpha(color) == 0)
        return {};
    const auto [x, phaseX] = pixelAndPhase(position.x());
    const auto [y, phaseY] = pixelAndPhase(position.y());
    const MaskKey key{face.key, glyph, phaseX, phaseY, drawing.obliqueness, drawing.strokeWidth};
    const Mask &mask = maskOf(face, key);
    return compose(target, mask, QPoint(x, y) + mask.offset, color);
}

}
