/*
 * Checks how ZAttributedString keeps its styling as runs of location, length and attributes.
 * Appending or modifying must leave neighbouring runs with equal attributes joined, which is why
 * two strings built in different ways can be compared directly. Ranges outside the text are tried
 * as well.
 */
#include "Shared/ZAttributedString.h"

#include <gtest/gtest.h>

namespace {

ZTextAttributes colored(const QColor &color)
{
    ZTextAttributes attributes;
    attributes.foregroundColor = color;
    return attributes;
}

ZTextAttributes marked(const char *marker)
{
    ZTextAttributes attributes;
    attributes.markers.insert(marker);
    return attributes;
}

}

TEST(ZAttributedString, AppendMergesEqualRuns)
{
    ZAttributedString text;
    text.append("red ", colored(Qt::red));
    text.append("still red", colored(Qt::red));
    text.append("");
    text.append(" plain");
    ASSERT_EQ(text.runs().size(), 2u);
    // "red " has 4 characters and "still red" has 9, so the joined run covers 13 and the plain one
    // starts there.
    EXPECT_EQ(text.runs()[0], (ZAttributedString::Run{0, 13, colored(Qt::red)}));
    EXPECT_EQ(text.runs()[1], (ZAttributedString::Run{13, 6, {}}));
    EXPECT_EQ(text.string(), "red still red plain");
    EXPECT_EQ(text.attributesAt(14), ZTextAttributes{});
    EXPECT_EQ(text.attributesAt(99), ZTextAttributes{});

    ZAttributedString whole;
    whole.append(ZAttributedString("red ", colored(Qt::red)));
    whole.append(ZAttributedString("still red", colored(Qt::red)));
    whole.append(ZAttributedString(" plain"));
    EXPECT_EQ(whole, text);
}

TEST(ZAttributedString, ModifyAttributesSplitsAndRejoinsRuns)
{
    ZAttributedString text("abcdef");
    text.modifyAttributes(2, 2, [](ZTextAttributes &a) { a.markers.insert(ZFontItalicAttributeName); });
    ASSERT_EQ(text.runs().size(), 3u);
    EXPECT_EQ(text.runs()[1], (ZAttributedString::Run{2, 2, marked(ZFontItalicAttributeName)}));
    EXPECT_TRUE(text.attributesAt(3).hasMarker(ZFontItalicAttributeName));
    EXPECT_FALSE(text.attributesAt(4).hasMarker(ZFontItalicAttributeName));

    // The range is cut at the end of the text, so it covers 1 to 5. It splits the first run at 1,
    // giving runs that start at 0, 1, 2 and 4.
    text.modifyAttributes(1, 100, [](ZTextAttributes &a) { a.strokeWidth = -3; });
    ASSERT_EQ(text.runs().size(), 4u);
    EXPECT_EQ(text.runs().back().location, 4);
    EXPECT_EQ(text.runs().back().length, 2);

    text.modifyAllAttributes([](ZTextAttributes &a) { a = {}; });
    EXPECT_EQ(text, ZAttributedString("abcdef"));
    // This range ends at -2, before the text begins, so nothing may change.
    text.modifyAttributes(-5, 3, [](ZTextAttributes &a) { a.obliqueness = 0.3; });
    EXPECT_EQ(text, ZAttributedString("abcdef"));
}

TEST(ZAttributedString, EqualityComparesTextAndStyling)
{
    EXPECT_EQ(ZAttributedString("a", marked(ZFontBoldAttributeName)), ZAttributedString("a", marked(ZFontBoldAttributeName)));
    EXPECT_NE(ZAttributedString("a", marked(ZFontBoldAttributeName)), ZAttributedString("a", marked(ZFontItalicAttributeName)));
    EXPECT_NE(ZAttributedString("a"), ZAttributedString("b"));
}
