#pragma once
// Glyphs of the on-screen display as coverage masks: each glyph of a face is
// filled or stroked once at a sixteenth-pixel phase and kept per thread, and
// an image is composed from the masks in one colour each, source over, as
// QPainter's antialiased fill would paint the outline there. Cues repeat the
// same few glyphs, so the vector work is done once a glyph, not once an
// image. Safe on any thread.
#include <QImage>
#include <QPainterPath>
#include <QRawFont>

namespace GlyphMasks {

// How a glyph is drawn: its outline slanted by obliqueness (0 upright), and
// filled (strokeWidth 0) or stroked with round joins that wide, in pixels.
struct Drawing {
    double obliqueness = 0;
    double strokeWidth = 0;
};

// The glyph's outline from the font at its origin, kept per thread; empty
// for a font that is not valid.
QPainterPath glyphOutline(const QRawFont &font, quint32 glyph);

// Composes the glyph, its origin at `position` in the target's pixels, in
// colour (premultiplied) source over target (Format_ARGB32_Premultiplied);
// returns the rectangle of the target it may have covered.
QRect drawGlyph(QImage &target, const QRawFont &font, quint32 glyph, QPointF position, const Drawing &drawing,
               QRgb color);

}
