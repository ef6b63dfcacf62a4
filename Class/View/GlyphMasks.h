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

// What tells one face at one size from another, for what is kept of its
// glyphs; a font as a value, so that nothing kept outlives a font engine.
// The face is told by its "head" table (its file's checksum, dates and
// revision): the family name of the box face that stands in for a script no
// font covers cannot be asked (Qt reads the first of its empty list of
// families). A face without that table cannot be told from another such one:
// its glyphs are drawn without keeping them.
struct FaceKey {
    size_t hash = 0;  // of the fields below
    QByteArray head;
    QString style;
    double pixelSize = 0;
    int weight = 0;
    int hinting = 0;
    bool operator==(const FaceKey &) const = default;
};

// A face and its key, worked out once when its glyphs are laid out rather
// than for each glyph drawn (the table and the style name are copied out of
// the font engine each time they are asked).
struct Face {
    QRawFont font;
    FaceKey key;
};
Face faceOf(const QRawFont &font);

// How a glyph is drawn: its outline slanted by obliqueness (0 upright), and
// filled (strokeWidth 0) or stroked with round joins that wide, in pixels.
struct Drawing {
    double obliqueness = 0;
    double strokeWidth = 0;
};

// The glyph's outline from the font at its origin, kept per thread; empty
// for a font that is not valid.
QPainterPath glyphOutline(const Face &face, quint32 glyph);

// Composes the glyph, its origin at `position` in the target's pixels, in
// colour (premultiplied) source over target (Format_ARGB32_Premultiplied);
// returns the rectangle of the target it may have covered.
QRect drawGlyph(QImage &target, const Face &face, quint32 glyph, QPointF position, const Drawing &drawing,
                QRgb color);

}
