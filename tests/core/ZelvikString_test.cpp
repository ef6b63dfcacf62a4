/*
 * Checks the ZString helpers that other text handling builds on: extensions, comparison, searching
 * in ranges, splitting into tokens, trimming and replacing. The search and token functions can
 * take a pointer to a range and move it past what they found, so repeated calls walk through a
 * text. The trimming and replacing functions change the string passed to them.
 */
#include "Shared/ZelvikString.h"

#include <gtest/gtest.h>

TEST(ZString, HasAnyExtension)
{
    const QStringList subtitles{"srt", "smi"};
    // Only the last extension of the file name counts. A dot in a folder name does not make one,
    // nor does the leading dot of ".srt".
    struct Case { const char *path; bool expected; } cases[] = {
        {"movie.SRT", true},
        {"/a/b/movie.smi", true},
        {"movie", false},
        {"movie.", false},
        {".srt", false},
        {"/a.srt/movie", false},
        {"movie.srt.avi", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZString::hasAnyExtension(c.path, subtitles), c.expected) << c.path;
}

TEST(ZString, CaseInsensitiveNumericCompare)
{
    // Runs of digits compare by value, so 9 comes before 10 and 007 equals 7.
    struct Case { const char *a, *b; int sign; } cases[] = {
        {"clip2.avi", "Clip10.avi", -1},
        {"Clip10.avi", "clip2.avi", 1},
        {"ABC", "abc", 0},
        {"a007", "a7", 0},
        {"a9b", "a10a", -1},
        {"abc", "abcd", -1},
        {"b", "A", 1},
        {"", "", 0},
    };
    for (const Case &c : cases) {
        const int order = ZString::caseInsensitiveNumericCompare(c.a, c.b);
        // Reduces the result to -1, 0 or 1, since only its sign is expected, not its size.
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << c.a << " vs " << c.b;
    }
}

TEST(ZString, RangeOfStringSearchesOnlyInsideTheRange)
{
    const QString text = "one TWO one two";
    EXPECT_EQ(ZString::rangeOfString(text, "two", ZRange{0, 15}), (ZRange{4, 3}));
    EXPECT_EQ(ZString::rangeOfString(text, "two", ZRange{5, 10}), (ZRange{12, 3}));
    // The range covers 5 to 13, but the last "two" ends at 14, and a match must lie wholly inside.
    EXPECT_EQ(ZString::rangeOfString(text, "two", ZRange{5, 9}).location, ZNotFound);
    EXPECT_EQ(ZString::rangeOfString(text, "", ZRange{0, 15}).location, ZNotFound);
    // A range reaching past the text is clipped, never read beyond it.
    EXPECT_EQ(ZString::rangeOfString(text, "two", ZRange{10, 100}), (ZRange{12, 3}));
}

TEST(ZString, RangeOfStringAdvancesTheCallersRangeOnlyWhenFound)
{
    const QString text = "a<b>c<d>";
    ZRange range{0, 8};
    EXPECT_EQ(ZString::rangeOfString(text, "<", &range), (ZRange{1, 1}));
    // The range now starts just after the match and keeps its old end: 1 + 1 = 2, with 8 - 2 = 6
    // characters left.
    EXPECT_EQ(range, (ZRange{2, 6}));
    EXPECT_EQ(ZString::rangeOfString(text, "<", &range), (ZRange{5, 1}));
    EXPECT_EQ(range, (ZRange{6, 2}));
    EXPECT_EQ(ZString::rangeOfString(text, "<", &range).location, ZNotFound);
    // A failed search leaves the range alone, so the caller can go on to look for something else
    // from the same place.
    EXPECT_EQ(range, (ZRange{6, 2}));
}

TEST(ZString, TokenRangeForDelimiterSet)
{
    const QString text = "  ab cd";
    ZRange range{0, text.size()};
    const ZCharacterSet blanks(" ");
    EXPECT_EQ(ZString::tokenRangeForDelimiterSet(text, blanks, &range), (ZRange{2, 2}));
    // Leading blanks are skipped, but the one that ends the token stays in the range; the next
    // call skips it and finds "cd" at 5.
    EXPECT_EQ(range, (ZRange{4, 3}));
    EXPECT_EQ(ZString::tokenRangeForDelimiterSet(text, blanks, &range), (ZRange{5, 2}));
    EXPECT_EQ(range, (ZRange{7, 0}));
    EXPECT_EQ(ZString::tokenRangeForDelimiterSet(text, blanks, &range).length, 0);

    const QString attributes = "color = \"red\"";
    ZRange scan{0, attributes.size()};
    // With the equals sign and quotes as delimiters too, everything between color and red is
    // skipped in one go, so name and value come out as successive tokens.
    const ZCharacterSet tagDelimiters = ZCharacterSet::whitespacesAndNewlines().unitedWith("=\"'");
    const ZRange name = ZString::tokenRangeForDelimiterSet(attributes, tagDelimiters, &scan);
    const ZRange value = ZString::tokenRangeForDelimiterSet(attributes, tagDelimiters, &scan);
    EXPECT_EQ(attributes.mid(name.location, name.length), "color");
    EXPECT_EQ(attributes.mid(value.location, value.length), "red");
}

TEST(ZString, RemoveWhitespacesTrimsBlanksAndTabsOnly)
{
    // Newlines are not trimmed, and each function leaves the other end of the text untouched.
    struct Case { const char *text, *left, *right; } cases[] = {
        {"   ", "   ", "   "},
        {"  a b ", "a b ", "  a b"},
        {"\t x\t", "x\t", "\t x"},
        {"\na\n", "\na\n", "\na\n"},
        {"", "", ""},
    };
    for (const Case &c : cases) {
        QString left = c.text, right = c.text;
        ZString::removeLeftWhitespaces(left);
        ZString::removeRightWhitespaces(right);
        EXPECT_EQ(left, c.left) << '"' << c.text << '"';
        EXPECT_EQ(right, c.right) << '"' << c.text << '"';
    }
}

TEST(ZString, ReplaceOccurrencesIgnoresCaseAndCounts)
{
    // The text holds literal backslashes: \N and \n both match because case is ignored, while \h
    // stays.
    QString text = "a\\Nb\\nc\\h";
    EXPECT_EQ(ZString::replaceOccurrencesOfString(text, "\\n", "\n"), 2);
    EXPECT_EQ(text, "a\nb\nc\\h");
    // The replacement is not searched again.
    QString grow = "aa";
    // Each of the two original letters becomes "aa", giving four; searching the inserted text
    // again would never end.
    EXPECT_EQ(ZString::replaceOccurrencesOfString(grow, "A", "aa"), 2);
    EXPECT_EQ(grow, "aaaa");
    EXPECT_EQ(ZString::replaceOccurrencesOfString(grow, "", "x"), 0);
}
