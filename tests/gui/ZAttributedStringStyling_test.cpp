/*
 * Checks how ZStyling turns a text's markers and a base font into final attributes. Each test
 * builds a ZAttributedString, runs applyFont() on it in place and reads the attributes back by
 * character position. The form with colours, stroke and paragraph styles the whole text; the form
 * with a trait and a marker handles a single trait. Two font families set the cases apart: one has
 * real bold and italic faces, the other has neither.
 */
#include "Shared/ZAttributedStringStyling.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <gtest/gtest.h>

namespace {

// A family with regular, bold, oblique and bold oblique faces, and one with
// a regular face only (both from the DejaVu fonts of the build machine).
const QString fullFamily = "DejaVu Sans";
const QString plainFamily = "DejaVu Math TeX Gyre";

// Without a colour the foreground stays unset, so the run takes the text colour when styled.
ZTextAttributes withMarkers(std::initializer_list<const char *> markers, std::optional<QColor> color = {})
{
    ZTextAttributes attributes;
    for (const char *marker : markers)
        attributes.markers.insert(marker);
    attributes.foregroundColor = color;
    return attributes;
}

class Styling : public ::testing::Test {
protected:
    // Qt silently substitutes another font for a missing family, and the face checks would then
    // judge the wrong font. A failed assertion here keeps the test body from running.
    void SetUp() override
    {
        for (const QString &family : {fullFamily, plainFamily})
            ASSERT_TRUE(QFontDatabase::hasFamily(family)) << family.toStdString();
    }
};

}

TEST_F(Styling, AppliesFontColoursStrokeAndParagraphToTheWholeText)
{
    ZAttributedString text;
    text.append("plain ");
    text.append("red", withMarkers({}, QColor(255, 0, 0)));
    const QFont font(fullFamily, 20);
    const QColor textColor(255, 255, 255, 128);
    ZParagraphStyle paragraph{Qt::AlignHCenter, 4};
    ZStyling::applyFont(text, font, textColor, Qt::black, -3, paragraph);

    // The two runs stay separate. "plain " has six characters, so position 6 is the first letter
    // of "red".
    ASSERT_EQ(text.runs().size(), 2u);
    const ZTextAttributes plain = text.attributesAt(0), red = text.attributesAt(6);
    EXPECT_EQ(plain.font, font);
    EXPECT_EQ(plain.foregroundColor, textColor);
    // A run's own colour keeps its red, green and blue but takes the alpha of the text colour,
    // 128, so the whole text is equally translucent.
    EXPECT_EQ(red.foregroundColor, QColor(255, 0, 0, 128));
    for (const ZTextAttributes &a : {plain, red}) {
        EXPECT_EQ(a.strokeColor, QColor(Qt::black));
        EXPECT_EQ(a.strokeWidth, -3);
        EXPECT_EQ(a.paragraphStyle, paragraph);
        EXPECT_FALSE(a.obliqueness.has_value());
    }

    ZAttributedString noStroke("x");
    ZStyling::applyFont(noStroke, font, textColor, Qt::black, 0, paragraph);
    // A width of 0 leaves the stroke width unset instead of storing a zero.
    EXPECT_FALSE(noStroke.attributesAt(0).strokeWidth.has_value());
}

TEST_F(Styling, MarkersBecomeFaces)
{
    ZAttributedString text;
    text.append("i", withMarkers({ZFontItalicAttributeName}));
    text.append("b", withMarkers({ZFontBoldAttributeName}));
    text.append("bi", withMarkers({ZFontItalicAttributeName, ZFontBoldAttributeName}));
    text.append("n");
    const QFont font(fullFamily, 20);
    ZStyling::applyFont(text, font, Qt::white, Qt::black, 0, {});

    // QFontInfo describes the font really matched, not the one asked for, so these checks fail if
    // the face does not exist. The positions are 0 for "i", 1 for "b", 2 and 3 for "bi", and 4 for
    // "n".
    auto face = [&](qsizetype at) { return QFontInfo(*text.attributesAt(at).font); };
    // Compared with normal, not with italic, because this family's slanted faces are oblique.
    EXPECT_NE(face(0).style(), QFont::StyleNormal);
    EXPECT_LT(face(0).weight(), QFont::Bold);
    EXPECT_EQ(face(1).style(), QFont::StyleNormal);
    EXPECT_GE(face(1).weight(), QFont::Bold);
    EXPECT_NE(face(2).style(), QFont::StyleNormal);  // both markers: bold italic
    EXPECT_GE(face(2).weight(), QFont::Bold);
    EXPECT_EQ(face(4).style(), QFont::StyleNormal);
    EXPECT_LT(face(4).weight(), QFont::Bold);
    // The family has real slanted faces, so no artificial slant may be added on top.
    for (qsizetype at : {0, 1, 2, 4})
        EXPECT_FALSE(text.attributesAt(at).obliqueness.has_value()) << at;
}

TEST_F(Styling, FamilyWithoutTheFaces)
{
    ZAttributedString text;
    text.append("i", withMarkers({ZFontItalicAttributeName}));
    text.append("b", withMarkers({ZFontBoldAttributeName}));
    const QFont font(plainFamily, 20);
    ZStyling::applyFont(text, font, Qt::white, Qt::black, 0, {});

    // No italic face: the upright font is slanted instead; no bold face:
    // nothing changes.
    EXPECT_EQ(text.attributesAt(0).obliqueness, 0.3);
    EXPECT_EQ(text.attributesAt(0).font, font);
    EXPECT_FALSE(text.attributesAt(1).obliqueness.has_value());
    EXPECT_EQ(text.attributesAt(1).font, font);
}

TEST_F(Styling, FontThatHasTheTraitAlreadyIsLeftAlone)
{
    QFont italic(fullFamily, 20);
    italic.setItalic(true);
    // An empty result means that there is no different font to switch to.
    EXPECT_FALSE(ZStyling::fontWithTrait(italic, ZStyling::ItalicFontTrait).has_value());
    ZAttributedString text("i", withMarkers({ZFontItalicAttributeName}));
    ZStyling::applyFont(text, italic, ZStyling::ItalicFontTrait, ZFontItalicAttributeName);
    // The text still equals its starting value: no font was set and the marker is still there.
    EXPECT_EQ(text, ZAttributedString("i", withMarkers({ZFontItalicAttributeName})));
}
