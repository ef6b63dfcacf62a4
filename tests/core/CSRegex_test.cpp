/*
 * Runs the regex helpers on short literal strings and compares what comes back: match or no match,
 * the matched text, the captured groups and escaped patterns. No match gives std::nullopt, while a
 * pattern that does not compile throws from the constructor.
 */
#include "Subtitle/CSRegex.h"

#include <gtest/gtest.h>

using namespace CSRegexString;

TEST(CSRegex, MatchesAnywhereAndCaretOnlyAtTheStart)
{
    EXPECT_TRUE(matchedByPattern("1\n00:00:01,000", "^[0-9]"));
    EXPECT_TRUE(matchedByPattern("7", "^[0-9]"));
    EXPECT_FALSE(matchedByPattern(" 1", "^[0-9]"));
    // A line break does not count as a new start, so the caret fails on the digit after "a\n".
    EXPECT_FALSE(matchedByPattern("a\n1", "^[0-9]"));
    EXPECT_TRUE(matchedByPattern("ab12", "[0-9]+"));
    EXPECT_EQ(substringMatchedByPattern("ab12cd", "[0-9]+"), QString("12"));
    EXPECT_EQ(substringMatchedByPattern("abcd", "[0-9]+"), std::nullopt);
}

TEST(CSRegex, CapturedGroups)
{
    const auto groups = substringsCapturedByPattern("{10}{}Hello", "\\{([0-9]+)\\}\\{([0-9]*)\\}(.*)");
    ASSERT_TRUE(groups);
    EXPECT_EQ(*groups, (QStringList{"{10}{}Hello", "10", "", "Hello"}));
    EXPECT_EQ(substringsCapturedByPattern("no braces", "\\{([0-9]+)\\}\\{([0-9]*)\\}(.*)"), std::nullopt);

    // The second alternative takes no part when the first one matched.
    const auto alternation = substringsCapturedByPattern("ab", "(a)|(b)");
    ASSERT_TRUE(alternation);
    ASSERT_EQ(alternation->size(), 3);
    // The unused group keeps its place in the list, and compares equal to both the null value and
    // an empty string.
    EXPECT_EQ(alternation->at(2), CSRegex::null());
    EXPECT_EQ(alternation->at(2), QString(""));
}

TEST(CSRegex, OffsetsAreUtf8Bytes)
{
    // The text before the first brace is 17 bytes in UTF-8 but 7 QString units, so byte offsets
    // used as string indexes would cut the wrong text.
    const QString line = QString::fromUtf8("자막 한국어 {25}{50}안녕|세상");
    const auto groups = substringsCapturedByPattern(line, "\\{([0-9]+)\\}\\{([0-9]*)\\}(.*)");
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->at(1), "25");
    EXPECT_EQ(groups->at(3), QString::fromUtf8("안녕|세상"));
}

TEST(CSRegex, PatternThatDoesNotCompileRaises)
{
    try {
        CSRegex regex("([0-9]");
        FAIL() << "compiled";
    } catch (const CSRegexException &exception) {
        EXPECT_TRUE(QString(exception.what()).startsWith("Could not compile regex \"([0-9]\": ")) << exception.what();
    }
    EXPECT_STREQ(CSRegexException::name, "CSRegexException");
    // glibc refuses a bare brace at the start, so the MicroDVD patterns
    // escape theirs.
    EXPECT_THROW(CSRegex("{([0-9]+)}{([0-9]*)}(.*)"), CSRegexException);
    EXPECT_NO_THROW(CSRegex("\\{([0-9]+)\\}\\{([0-9]*)\\}(.*)"));
}

TEST(CSRegex, EscapedPattern)
{
    // A closing bracket or brace stays bare, being ordinary without its opener.
    EXPECT_EQ(escapedPattern("a.b[c]"), "a\\.b\\[c]");
    EXPECT_EQ(escapedPattern("$()*+.?[\\^{|}]x"), "\\$\\(\\)\\*\\+\\.\\?\\[\\\\\\^\\{\\|}]x");
    const QString literal = "1+1=(2)?";
    EXPECT_EQ(substringMatchedByPattern("so " + literal + " yes", escapedPattern(literal)), literal);
}
