#pragma once
// Styling of subtitle and message text before it is drawn: the font, the
// colours, the stroke and the paragraph style over the whole text, and the
// italic and bold markers of the parsers turned into font faces.
#include "ZAttributedString.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace ZStyling {

enum FontTrait {
    ItalicFontTrait = 1,
    BoldFontTrait = 2,
};

// The font over the whole text; each character's own colour keeps its red,
// green and blue with the alpha of textColor, the others get textColor; the
// italic then the bold markers become faces; then the stroke colour, the
// stroke width (when non-zero) and the paragraph style over the whole text.
void applyFont(ZAttributedString &text, const QFont &font, const QColor &textColor, const QColor &strokeColor,
               double strokeWidth, const ZParagraphStyle &paragraphStyle);

// Every run carrying the marker attributeName gets its font in the face with
// the trait added. Where the family has no such face, an upright font marked
// italic is slanted by an obliqueness of 0.3 instead; otherwise the run is
// left as it is.
void applyFont(ZAttributedString &text, const QFont &font, FontTrait fontTrait, const QString &attributeName);

// The font in the face of its family that adds the trait to the traits it
// has; nothing when the family has no such face or the font has the trait.
std::optional<QFont> fontWithTrait(const QFont &font, FontTrait fontTrait);

}
