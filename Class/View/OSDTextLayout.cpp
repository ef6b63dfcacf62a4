// Laying out the on-screen display's text and drawing its outlines.
#include "View/OSDTextLayout.h"

#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>

namespace OSDText {

LaidOutText layOut(const ZAttributedString &text, const QFont &baseFont, double maxWidth, double lineSpacing,
                   Qt::Alignment alignment)
{
    // A line break of the text is a line separator to the layout.
    QString string = text.string();
    string.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(string, baseFont);
    QList<QTextLayout::FormatRange> formats;
    for (const ZAttributedString::Run &run : text.runs()) {
        QTextCharFormat format;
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
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLeadingIncluded(true);
        if (maxWidth > 0)
            line.setLineWidth(maxWidth);
        else
            line.setNumColumns(text.length());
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
        const double free = width - line.naturalTextWidth();
        const double x = alignment & Qt::AlignHCenter ? free / 2 : alignment & Qt::AlignRight ? free : 0;
        line.setPosition(QPointF(x, line.y()));
    }

    LaidOutText result{{}, QSizeF(std::ceil(width), std::ceil(y))};
    for (const ZAttributedString::Run &run : text.runs()) {
        const ZTextAttributes &a = run.attributes;
        const QFont font = a.font.value_or(baseFont);
        GlyphRun glyphs{{}, a.foregroundColor.value_or(Qt::white), a.strokeColor.value_or(Qt::black),
                        a.strokeWidth.value_or(0), double(font.pixelSize())};
        for (const QGlyphRun &glyphRun : layout.glyphRuns(int(run.location), int(run.length))) {
            const QRawFont rawFont = glyphRun.rawFont();
            const QList<quint32> indexes = glyphRun.glyphIndexes();
            const QList<QPointF> positions = glyphRun.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i) {
                QPainterPath glyph = rawFont.pathForGlyph(indexes[i]);
                if (a.obliqueness && *a.obliqueness != 0)
                    glyph = QTransform().shear(-*a.obliqueness, 0).map(glyph);
                glyphs.path.addPath(glyph.translated(positions[i]));
            }
        }
        result.runs.push_back(std::move(glyphs));
    }
    return result;
}

void drawRuns(QPainter &painter, const std::vector<GlyphRun> &runs, bool outlined)
{
    for (const GlyphRun &run : runs) {
        if (!outlined || run.strokeWidth <= 0)
            painter.fillPath(run.path, run.fill);
        if (outlined && run.strokeWidth != 0) {
            const double width = std::abs(run.strokeWidth) * run.fontSize / 100;
            painter.strokePath(run.path, QPen(run.stroke, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
    }
}

}
