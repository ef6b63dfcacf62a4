// Laying out the on-screen display's text and drawing its glyphs.
#include "View/OSDTextLayout.h"

#include <QTextLayout>

#include <cmath>

namespace OSDText {

// Works in three passes: lines are broken and stacked at x 0, then shifted sideways once the
// widest is known, and only then are the glyphs read, because their positions follow the lines'.
LaidOutText layOut(const ZAttributedString &text, const QFont &baseFont, double maxWidth, double lineSpacing,
                   Qt::Alignment alignment, double maxHeight)
{
    // A line break of the text is a line separator to the layout.
    QString string = text.string();
    // One character replaces one character, so the locations and lengths of the runs still hold in
    // the layout's string.
    string.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(string, baseFont);
    QList<QTextLayout::FormatRange> formats;
    for (const ZAttributedString::Run &run : text.runs()) {
        QTextCharFormat format;
        // Only the font reaches the layout. Colours, stroke and slant are read from the run again
        // when its glyphs are collected.
        if (run.attributes.font)
            format.setFont(*run.attributes.font);
        formats.append({int(run.location), int(run.length), format});
    }
    layout.setFormats(formats);
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);

    double y = 0, width = 0;
    const auto nextLine = [&] { return maxHeight > 0 && y >= maxHeight ? QTextLine() : layout.createLine(); };
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = nextLine()) {
        line.setLeadingIncluded(true);
        if (maxWidth > 0)
            line.setLineWidth(maxWidth);
        else
            line.setNumColumns(text.length());
        // Spacing goes between lines only, so neither the top nor the bottom of the box gets
        // extra.
        if (line.lineNumber() > 0)
            y += lineSpacing;
        line.setPosition(QPointF(0, y));
        y += line.height();
        width = qMax(width, line.naturalTextWidth());
    }
    layout.endLayout();

    // Lines are aligned within the widest one.
    for (int i = 0; i < layout.lineCount(); ++i) {
        QTextLine line = layout.lineAt(i);
        // With a widest line of 200 and this one 120, 80 is free: x is 40 when centred, 80 at the
        // right, 0 otherwise.
        const double free = width - line.naturalTextWidth();
        const double x = alignment & Qt::AlignHCenter ? free / 2 : alignment & Qt::AlignRight ? free : 0;
        line.setPosition(QPointF(x, line.y()));
    }

    LaidOutText result{{}, QSizeF(std::ceil(width), std::ceil(y))};
    for (const ZAttributedString::Run &run : text.runs()) {
        const ZTextAttributes &a = run.attributes;
        const QFont font = a.font.value_or(baseFont);
        GlyphRun glyphs{{},
                        a.obliqueness.value_or(0),
                        a.foregroundColor.value_or(Qt::white),
                        a.strokeColor.value_or(Qt::black),
                        a.strokeWidth.value_or(0),
                        double(font.pixelSize())};
        // Text left out at maxHeight has no line and so yields no glyphs; its run is still added,
        // with no faces.
        for (const QGlyphRun &glyphRun : layout.glyphRuns(int(run.location), int(run.length))) {
            FaceGlyphs face{GlyphMasks::faceOf(glyphRun.rawFont()), {}};
            const QList<quint32> indexes = glyphRun.glyphIndexes();
            const QList<QPointF> positions = glyphRun.positions();
            face.glyphs.reserve(size_t(indexes.size()));
            for (qsizetype i = 0; i < indexes.size(); ++i)
                face.glyphs.push_back({indexes[i], positions[i]});
            glyphs.faces.push_back(std::move(face));
        }
        result.runs.push_back(std::move(glyphs));
    }
    return result;
}

std::vector<QPainterPath> glyphOutlines(const GlyphRun &run)
{
    std::vector<QPainterPath> outlines;
    for (const FaceGlyphs &face : run.faces)
        for (const PlacedGlyph &glyph : face.glyphs) {
            QPainterPath outline = GlyphMasks::glyphOutline(face.face, glyph.index);
            // Slanted about the glyph's own origin, hence before it is moved into place. With y
            // growing downward the negative shear leans the top to the right: at obliqueness 0.2 a
            // point 10 above the baseline moves right by 2.
            if (run.obliqueness != 0)
                outline = QTransform().shear(-run.obliqueness, 0).map(outline);
            outline.translate(glyph.position);
            outlines.push_back(std::move(outline));
        }
    return outlines;
}

// Runs are drawn in order, so later ones lie over earlier ones. The result is the union of the
// glyphs' rectangles, and stays null when there is no glyph.
QRect drawRuns(QImage &target, QPointF origin, const std::vector<GlyphRun> &runs, bool outlined)
{
    QRect drawn;
    const auto draw = [&](const GlyphRun &run, double strokeWidth, const QColor &color) {
        const GlyphMasks::Drawing drawing{run.obliqueness, strokeWidth};
        const QRgb premultiplied = qPremultiply(color.rgba());
        for (const FaceGlyphs &face : run.faces)
            for (const PlacedGlyph &glyph : face.glyphs)
                drawn |= GlyphMasks::drawGlyph(target, face.face, glyph.index, origin + glyph.position, drawing,
                                               premultiplied);
    };
    for (const GlyphRun &run : runs) {
        // In an outlined pass a positive stroke width means stroke alone, so the fill is skipped;
        // zero gives fill alone and a negative width both, the stroke on top.
        if (!outlined || run.strokeWidth <= 0)
            draw(run, 0, run.fill);
        // The sign only chose the mode, so it is dropped here: a width of -4 at font size 50 draws
        // a stroke of 2 pixels.
        if (outlined && run.strokeWidth != 0)
            draw(run, std::abs(run.strokeWidth) * run.fontSize / 100, run.stroke);
    }
    return drawn;
}

}
