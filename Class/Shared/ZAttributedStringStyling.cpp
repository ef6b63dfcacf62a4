/*
 * Lays a base style over a whole text and then turns marker attributes into real font faces. The
 * overload with colours sets the font first, calls the marker overload for italic and then bold,
 * and finishes with stroke and paragraph style. That order matters, because each marker pass
 * starts from the font the run already has. fontWithTrait decides whether a face exists, and a
 * slant stands in for a missing italic one.
 */
#include "ZAttributedStringStyling.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace {

bool isBold(const QFont &font)
{
    return font.weight() >= QFont::Bold;
}

bool isSlanted(const QFont &font)
{
    // QFontInfo describes the font the system really matched, which may differ from the one
    // requested.
    return QFontInfo(font).style() != QFont::StyleNormal;
}

bool familyHasFace(const QString &family, bool slanted, bool bold)
{
    for (const QString &style : QFontDatabase::styles(family)) {
        const QFont face = QFontDatabase::font(family, style, 12);
        // Both traits must match in the same face: for a bold font gaining italic, an italic face
        // of normal weight does not count.
        if ((face.style() != QFont::StyleNormal) == slanted && isBold(face) == bold)
            return true;
    }
    return false;
}

}

namespace ZStyling {

std::optional<QFont> fontWithTrait(const QFont &font, FontTrait fontTrait)
{
    const bool slanted = isSlanted(font), bold = isBold(font);
    const bool wantSlanted = slanted || fontTrait == ItalicFontTrait;
    const bool wantBold = bold || fontTrait == BoldFontTrait;
    // Nothing to add gives the same empty result as a missing face, so a caller that needs the
    // difference has to check the font itself.
    if (wantSlanted == slanted && wantBold == bold)
        return std::nullopt;
    if (!familyHasFace(QFontInfo(font).family(), wantSlanted, wantBold))
        return std::nullopt;
    QFont converted = font;
    converted.setItalic(wantSlanted);
    if (wantBold)
        converted.setWeight(QFont::Bold);
    return converted;
}

void applyFont(ZAttributedString &text, const QFont &font, FontTrait fontTrait, const QString &attributeName)
{
    // Each run converts the font it already has, so a run marked both italic
    // and bold ends in the bold italic face.
    const std::vector<ZAttributedString::Run> runs = text.runs();
    // Walks a copy, because modifyAttributes replaces the run list inside the text. The copied
    // locations stay right, as styling never changes the characters.
    for (const ZAttributedString::Run &run : runs) {
        if (!run.attributes.hasMarker(attributeName))
            continue;
        const QFont base = run.attributes.font.value_or(font);
        const std::optional<QFont> converted = fontWithTrait(base, fontTrait);
        if (converted) {
            text.modifyAttributes(run.location, run.length, [&](ZTextAttributes &a) { a.font = *converted; });
        } else if (fontTrait == ItalicFontTrait && !isSlanted(base)) {
            // The font stays upright here, so a later bold pass can still find a bold face, and
            // the run ends up bold with the slant kept.
            text.modifyAttributes(run.location, run.length, [](ZTextAttributes &a) { a.obliqueness = 0.3; });
        }
    }
}

void applyFont(ZAttributedString &text, const QFont &font, const QColor &textColor, const QColor &strokeColor,
               double strokeWidth, const ZParagraphStyle &paragraphStyle)
{
    const float alpha = textColor.alphaF();
    text.modifyAllAttributes([&](ZTextAttributes &a) {
        a.font = font;
        if (a.foregroundColor) {
            // Converted to RGB before the channels are read. An opaque red run under a textColor
            // of alpha 0.5 becomes red at 0.5, so coloured words fade with the rest.
            const QColor own = a.foregroundColor->toRgb();
            a.foregroundColor = QColor::fromRgbF(own.redF(), own.greenF(), own.blueF(), alpha);
        } else {
            a.foregroundColor = textColor;
        }
    });
    applyFont(text, font, ItalicFontTrait, QString::fromLatin1(ZFontItalicAttributeName));
    applyFont(text, font, BoldFontTrait, QString::fromLatin1(ZFontBoldAttributeName));
    text.modifyAllAttributes([&](ZTextAttributes &a) {
        a.strokeColor = strokeColor;
        // Zero leaves any stroke width that a run already carries.
        if (strokeWidth != 0)
            a.strokeWidth = strokeWidth;
        a.paragraphStyle = paragraphStyle;
    });
}

}
