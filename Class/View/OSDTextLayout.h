#pragma once
// Styled text laid out for the on-screen display: lines broken at words
// within a width, aligned, and turned into glyph outlines per run with the
// run's colours and stroke; and the drawing of those outlines. QImage and
// QPainterPath work only, so it runs on any thread.
#include "ZAttributedString.h"

#include <QColor>
#include <QFont>
#include <QPainterPath>
#include <QSizeF>

#include <vector>

class QPainter;

namespace OSDText {

// One run of the text as outlines, with its colours and stroke. Each glyph
// keeps an outline of its own: Qt's antialiasing rasteriser works a path in
// bands that each walk the whole path again, so one path across a line of
// text costs many times what its glyphs cost one by one.
struct GlyphRun {
    std::vector<QPainterPath> glyphs;  // placed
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

// Draws the runs at the painter's origin: with their outlines (the shadowed
// passes) or filled only (the last pass).
void drawRuns(QPainter &painter, const std::vector<GlyphRun> &runs, bool outlined);

}
