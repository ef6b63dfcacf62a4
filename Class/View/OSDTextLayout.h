#pragma once
// Styled text laid out for the on-screen display: lines broken at words
// within a width, aligned, and turned into placed glyphs per run with the
// run's colours and stroke; and the drawing of those glyphs from coverage
// masks (View/GlyphMasks.h). QImage work only, so it runs on any thread.
#include "Shared/ZAttributedString.h"
#include "View/GlyphMasks.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>
#include <QRawFont>
#include <QSizeF>

#include <vector>

namespace OSDText {

// A glyph of a face and where its origin lies from the box's origin.
struct PlacedGlyph {
    quint32 index;
    QPointF position;
};

// The glyphs of a run that one face draws (a fallback face draws what the
// run's own face lacks).
struct FaceGlyphs {
    GlyphMasks::Face face;
    std::vector<PlacedGlyph> glyphs;
};

// One run of the text as glyphs, with its colours and stroke.
struct GlyphRun {
    std::vector<FaceGlyphs> faces;
    double obliqueness;  // skew of the glyphs, 0 upright
    QColor fill;
    QColor stroke;
    double strokeWidth;  // percent of the font size; negative: stroke and fill
    double fontSize;
};

// The runs placed from the origin of the measured box, and the box.
struct LaidOutText {
    std::vector<GlyphRun> runs;
    QSizeF size;
};

// Lines no wider than maxWidth (unbounded when 0 or less), lineSpacing
// apart, aligned within the widest one. Once the lines reach maxHeight
// (unbounded when 0 or less) the rest of the text is left out: a text far
// taller than the screen (one line of a damaged file can hold 200,000
// characters) would otherwise cost its outlines and a picture of its size.
LaidOutText layOut(const ZAttributedString &text, const QFont &baseFont, double maxWidth, double lineSpacing,
                   Qt::Alignment alignment, double maxHeight = 0);

// The run's glyph outlines, slanted and placed, one path a glyph.
std::vector<QPainterPath> glyphOutlines(const GlyphRun &run);

// Draws the runs with the box's origin at `origin` in the target's pixels
// (Format_ARGB32_Premultiplied): with their outlines (the shadowed passes)
// or filled only (the last pass); returns a rectangle that holds every pixel
// drawn.
QRect drawRuns(QImage &target, QPointF origin, const std::vector<GlyphRun> &runs, bool outlined);

}
