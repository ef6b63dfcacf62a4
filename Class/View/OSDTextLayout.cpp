// Laying out the on-screen display's text and drawing its outlines.
#include "View/OSDTextLayout.h"

#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>

namespace {

// What tells one face at one size from another; a font as a value, so that
// the outlines kept per thread outlive no font engine. The face is told by
// its "head" table (its file's checksum, dates and revision): the family
// name of the box face that stands in for a script no font covers cannot be
// asked (Qt reads the first of its empty list of families).
struct FaceKey {
    QByteArray head;
    QString style;
    double pixelSize;
    int weight;
    int hinting;
    bool operator==(const FaceKey &) const = default;
};

size_t qHash(const FaceKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.head, key.style, key.pixelSize, key.weight, key.hinting);
}

// The outlines of the glyphs of one face, kept per thread: loading them
// from the font (hinted) is the dearest part of a layout, and cues repeat
// the same few glyphs. Faces (a window resized brings new sizes) and
// glyphs are each emptied when they grow past a bound.
class GlyphOutlines {
public:
    explicit GlyphOutlines(const QRawFont &font)
        : _font(font), _outlines(outlinesOfFace(FaceKey{font.fontTable("head"), font.styleName(), font.pixelSize(),
                                                        font.weight(), int(font.hintingPreference())}))
    {
    }

    QPainterPath operator()(quint32 index)
    {
        if (const auto found = _outlines.constFind(index); found != _outlines.constEnd())
            return *found;
        if (_outlines.size() >= MaximumGlyphs)
            _outlines.clear();
        return *_outlines.insert(index, _font.pathForGlyph(index));
    }

private:
    static constexpr qsizetype MaximumFaces = 16;
    static constexpr qsizetype MaximumGlyphs = 4096;

    static QHash<quint32, QPainterPath> &outlinesOfFace(const FaceKey &key)
    {
        thread_local QHash<FaceKey, QHash<quint32, QPainterPath>> faces;
        if (faces.size() >= MaximumFaces && !faces.contains(key))
            faces.clear();
        return faces[key];
    }

    const QRawFont &_font;
    QHash<quint32, QPainterPath> &_outlines;
};

}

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
            GlyphOutlines outlineOf(rawFont);
            const QList<quint32> indexes = glyphRun.glyphIndexes();
            const QList<QPointF> positions = glyphRun.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i) {
                QPainterPath glyph = outlineOf(indexes[i]);
                if (a.obliqueness && *a.obliqueness != 0)
                    glyph = QTransform().shear(-*a.obliqueness, 0).map(glyph);
                glyph.translate(positions[i]);
                glyphs.glyphs.push_back(std::move(glyph));
            }
        }
        result.runs.push_back(std::move(glyphs));
    }
    return result;
}

void drawRuns(QPainter &painter, const std::vector<GlyphRun> &runs, bool outlined)
{
    for (const GlyphRun &run : runs) {
        if (!outlined || run.strokeWidth <= 0) {
            for (const QPainterPath &glyph : run.glyphs)
                painter.fillPath(glyph, run.fill);
        }
        if (outlined && run.strokeWidth != 0) {
            const double width = std::abs(run.strokeWidth) * run.fontSize / 100;
            const QPen pen(run.stroke, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            for (const QPainterPath &glyph : run.glyphs)
                painter.strokePath(glyph, pen);
        }
    }
}

}
