/*
 * Checks the reading of plain-text subtitles: SubRip, MicroDVD, MPL2 and TMPlayer. Texts go
 * through parse(), which works out the format from the content, and cuesOf() turns the first track
 * into a vector of text, begin and end. Large tables give one row for each rule, with a label that
 * is printed on failure. Markup is checked run by run, either on a parsed track or by handing a
 * single text to parseSubtitleString(), and the index and time line readers are called by
 * themselves.
 */
#include "Shared/TextEncodings.h"
#include "Subtitle/ZSubtitleParser_TXT.h"
#include "support/SubtitleCue.h"

#include <gtest/gtest.h>

namespace {

// The file name matters only for its extension, as the file is never opened. An fps of 0 leaves
// the frame-rate option out altogether, which is how the tests reach the parser's own default
// rate.
std::optional<ZSubtitleList> parse(const QString &text, const QString &fileName = "a.srt", float fps = 0)
{
    ZSubtitleParser_TXT parser(QUrl::fromLocalFile("/tmp/" + fileName));
    QVariantMap options{{ZSubtitleOptionStringEncoding, TextEncodings::UTF8}};
    if (fps > 0)
        options.insert(ZSubtitleOptionMovieFps, fps);
    return parser.parseString(text, options, nullptr);
}

// A refused text and a list without tracks both come out as no cues. Tests that care about the
// difference look at the optional itself.
std::vector<Cue> cuesOf(const std::optional<ZSubtitleList> &tracks)
{
    std::vector<Cue> cues;
    if (!tracks || tracks->empty())
        return cues;
    for (const ZSubtitleItemPtr &item : tracks->front()->items())
        cues.push_back({item->string()->string(), item->beginTime(), item->endTime()});
    return cues;
}

// Covers a two-line cue, a cue with markup, and a last cue with no blank line after it. Several
// tests alter this text and expect the same cues again.
const QString subRip = "1\n00:00:01,000 --> 00:00:04,000\nHello\nWorld\n\n2\n00:00:05,000 --> 00:00:06,500\n<i>Bye</i>\n";

}

TEST(ZSubtitleParser_TXT, SubRipTrack)
{
    const auto tracks = parse(subRip);
    ASSERT_TRUE(tracks);
    ASSERT_EQ(tracks->size(), 1u);
    const ZSubtitle &track = *tracks->front();
    EXPECT_EQ(track.type(), "SRT");
    EXPECT_EQ(track.name(), "SubRip");
    EXPECT_EQ(track.trackName(), "External Subtitle");
    EXPECT_FALSE(track.isEmbedded());
    EXPECT_EQ(cuesOf(tracks), (std::vector<Cue>{{"Hello\nWorld", 1, 4}, {"Bye", 5, 6.5}}));
    // The tags are gone from the text, and what they said is left as a marker on the single run.
    const ZAttributedString &bye = *track.itemAt(1)->string();
    ASSERT_EQ(bye.runs().size(), 1u);
    EXPECT_TRUE(bye.runs()[0].attributes.hasMarker(ZFontItalicAttributeName));

    // The track type follows the extension, compared without regard to case, while the format is
    // found from the text.
    EXPECT_EQ(parse(subRip, "a.txt")->front()->type(), "TXT");
    EXPECT_EQ(parse(subRip, "A.SRT")->front()->type(), "SRT");
    // Only the blank line before index 2 goes: "World\n\n2\n00:00:05" becomes
    // "World\n2\n00:00:05". This relies on remove() having run before indexOf() is evaluated,
    // which C++17 guarantees for the object a member is called on.
    QString withoutBlank = subRip;
    withoutBlank.remove("\n\n2").insert(withoutBlank.indexOf("\n00:00:05"), "\n2");
    EXPECT_EQ(cuesOf(parse(withoutBlank)), cuesOf(parse(subRip)));
    QString crlf = subRip;
    crlf.replace("\n", "\r\n");
    EXPECT_EQ(cuesOf(parse(crlf)), cuesOf(parse(subRip)));
}

TEST(ZSubtitleParser_TXT, DetectionOfEachFormat)
{
    // Rows with leading lines show how far the search goes: five stray lines before the first cue
    // are accepted, while the six in the check further down are refused. A MicroDVD line with
    // negative frames is passed over like a stray line.
    struct Case { QString text; const char *name; } cases[] = {
        {subRip, "SubRip"},
        {"00:00:01,000 --> 00:00:02,000\nNo index\n", "SubRip"},
        {"\n\n1\n00:00:01,000 --> 00:00:02,000\nLate start\n", "SubRip"},
        {"{1}{25}MicroDVD\n", "MicroDVD"},
        {"[1][25]MPL2\n", "MPL2"},
        {"00:00:01:TMPlayer\n", "TMPlayer"},
        {"12 apples\n00:00:03:then\n", "TMPlayer"},
        // Lines a download left before the first cue are passed over.
        {"Content-Type: text/plain; charset=windows-1250\n{1}{25}MicroDVD\n", "MicroDVD"},
        {"Content-Type: text/plain\n\n \n[1][25]MPL2\n", "MPL2"},
        {"a\nb\nc\nd\ne\n1\n00:00:01,000 --> 00:00:02,000\nFive stray lines\n", "SubRip"},
        {"{-2045}{-1795} *** negative ***\n{486}{580}MicroDVD\n", "MicroDVD"},
    };
    for (const Case &c : cases) {
        const auto tracks = parse(c.text);
        ASSERT_TRUE(tracks) << c.name;
        ASSERT_EQ(tracks->size(), 1u) << c.name;
        EXPECT_EQ(tracks->front()->name(), c.name);
    }
    // Refusal means no list at all, unlike the empty list of the "12 apples" check below. Negative
    // frames alone do not make a text MicroDVD.
    for (const char *text : {"<html>403 Forbidden</html>", "", "Hello\n", "-1\n", "{-20}{-10}A\n", "{Y:i}\n[x][1]\n"})
        EXPECT_FALSE(parse(text)) << text;
    // A text read as TMPlayer whose lines are not TMPlayer lines has no cue.
    EXPECT_EQ(parse("12 apples\n")->size(), 0u);
    // More stray lines than a download leaves: no subtitle text.
    EXPECT_FALSE(parse("a\nb\nc\nd\ne\nf\n{1}{25}late\n"));
    // The stray first line neither becomes a cue nor disturbs the times: at 25 frames a second,
    // frame 25 is second 1 and frame 50 is second 2.
    const auto cues = cuesOf(parse("Content-Type: text/plain\n{25}{50}A\n", "a.sub", 25));
    EXPECT_EQ(cues, (std::vector<Cue>{{"A", 1, 2}}));
}

// MicroDVD times are frames divided by the rate. A rate line at the start wins over the movie's
// rate and gives no cue: after {1}{1}12.500, frames 25 and 50 are seconds 2 and 4 even with a
// movie rate of 25. Anywhere else the same line is an ordinary cue, so {1}{1}50 shows "50" at 1 /
// 25 = 0.04. With neither a rate line nor a movie rate, 23.976 is used. MPL2 counts tenths of a
// second.
TEST(ZSubtitleParser_TXT, TimesOfEachFormat)
{
    // An open end lasts until the next cue begins, and the last cue gets five seconds: frames 25
    // and 75 at 25 give 1 to 3 and 3 to 8. In SubRip the digits after the comma are a count of
    // milliseconds, so "30,5" is 30.005. A line of digits is an index only when a time line
    // follows; otherwise, as with "1984", it stays text. Overlapping cues are split and joined,
    // and cues that are empty or end before they begin are dropped.
    struct Case { const char *what; QString text; float fps; std::vector<Cue> cues; } cases[] = {
        {"MicroDVD at 25", "{25}{50}Hi|there\n", 25, {{"Hi\nthere", 1, 2}}},
        {"MicroDVD open ends", "{25}{}Hi\n{75}{}Yo", 25, {{"Hi", 1, 3}, {"Yo", 3, 8}}},
        {"MicroDVD end 0 is open", "{50}{0}A\n{100}{125}B\n", 50, {{"A", 1, 2}, {"B", 2, 2.5}}},
        {"MicroDVD at 23.976", "{24}{48}A\n", 23.976f, {{"A", 24 / 23.976f, 48 / 23.976f}}},
        {"MicroDVD without a frame rate", "{24}{48}A\n", 0, {{"A", 24 / 23.976f, 48 / 23.976f}}},
        {"MicroDVD skips other lines", "{25}{50}A\n   \nnot a cue\n{75}{100}B", 25, {{"A", 1, 2}, {"B", 3, 4}}},
        // A first cue of frames 1 (or 0) and a number is the file's frame rate.
        {"MicroDVD frame-rate line", "{1}{1}12.500\n{25}{50}A\n", 25, {{"A", 2, 4}}},
        {"MicroDVD frame-rate line without a movie rate", "{1}{1}10\n{25}{50}A\n", 0, {{"A", 2.5f, 5}}},
        {"MicroDVD frame-rate line of frames 0 with a word", "{0}{0}50.0 fps\n{25}{50}A\n", 25, {{"A", 0.5f, 1}}},
        {"MicroDVD frame-rate line only first", "{25}{50}A\n{1}{1}50\n{75}{100}B\n", 25,
         {{"50", 0.04f, 0.04f}, {"A", 1, 2}, {"B", 3, 4}}},
        {"MicroDVD number cue at a later frame", "{2}{25}25\n{25}{50}A\n", 25, {{"25", 0.08f, 1}, {"A", 1, 2}}},
        {"MPL2", "[10][25]A\n", 0, {{"A", 1, 2.5}}},
        {"MPL2 open end", "[10][]A\n[30][40]B|C\n", 0, {{"A", 1, 3}, {"B\nC", 3, 4}}},
        {"TMPlayer", "0:00:05:Text\n00:01:00=Next\n", 0, {{"Text", 5, 60}, {"Next", 60, 65}}},
        {"TMPlayer colons in text", "01:02:03:a : b\n", 0, {{"a : b", 3723, 3728}}},
        {"SubRip hours and short milliseconds", "1\n10:20:30,5   -->   10:20:31,250\nA\n", 0,
         {{"A", 37230.005f, 37231.25f}}},
        {"SubRip \".\" before the end's milliseconds", "1\n00:00:01,000 --> 00:00:04.000\nA\n", 0, {{"A", 1, 4}}},
        {"SubRip \".\" before all milliseconds", "1\n00:00:38.500 --> 00:00:41.628\n A\n\n2\n00:00:41.628 --> 00:00:43.922\nB\n",
         0, {{" A", 38.5f, 41.628f}, {"B", 41.628f, 43.922f}}},
        {"SubRip one-digit hours", "1\n0:00:01,000 --> 0:00:04,000\nA\n", 0, {}},
        {"SubRip short time line", "1\n00:00:01,000 --> 00:00:04\nA\n", 0, {}},
        {"SubRip position after the times", "1\n00:00:01,000 --> 00:00:02,000 X1:40 X2:600\nA\n", 0, {{"A", 1, 2}}},
        {"SubRip digits as text", "1\n00:00:01,000 --> 00:00:02,000\nIn\n1984\nlost\n", 0, {{"In\n1984\nlost", 1, 2}}},
        {"SubRip digits as the last text", "1\n00:00:01,000 --> 00:00:02,000\nYear\n1984", 0, {{"Year\n1984", 1, 2}}},
        {"SubRip index without a blank line", "1\n00:00:01,000 --> 00:00:02,000\nA\n2\n00:00:03,000 --> 00:00:04,000\nB", 0,
         {{"A", 1, 2}, {"B", 3, 4}}},
        {"SubRip trailing blanks", "1\n00:00:01,000 --> 00:00:02,000\nA \t \n", 0, {{"A", 1, 2}}},
        {"SubRip pipe stays", "1\n00:00:01,000 --> 00:00:02,000\na|b\n", 0, {{"a|b", 1, 2}}},
        {"SubRip overlapping cues", "1\n00:00:01,000 --> 00:00:03,000\nA\n\n2\n00:00:02,000 --> 00:00:04,000\nB\n", 0,
         {{"A", 1, 2}, {"A\nB", 2, 3}, {"B", 3, 4}}},
        {"SubRip end before begin", "1\n00:00:05,000 --> 00:00:04,000\nA\n\n2\n00:00:06,000 --> 00:00:07,000\nB\n", 0,
         {{"B", 6, 7}}},
        {"SubRip empty cue", "1\n00:00:01,000 --> 00:00:02,000\n\n2\n00:00:03,000 --> 00:00:04,000\nB\n", 0,
         {{"B", 3, 4}}},
    };
    // Every row is read under the name a.srt, whatever its format, so the extension must not
    // decide how the text is read.
    for (const Case &c : cases)
        EXPECT_EQ(cuesOf(parse(c.text, "a.srt", c.fps)), c.cues) << c.what;
}

TEST(ZSubtitleParser_TXT, MarkupRuns)
{
    ZSubtitleParser_TXT parser(QUrl::fromLocalFile("/tmp/a.srt"));
    parser.readyWithOptions({});
    // An empty colour means the run must carry none at all, which is different from being white.
    struct Run { QString text; std::optional<QColor> color; bool italic, bold; };
    // A font tag sets a colour only when color is its first attribute, and without attributes it
    // sets white. Closing an inner tag keeps the outer style, as "b" stays blue after </i>.
    // Unknown tags vanish without splitting the run, while "< 2 >" and an unclosed "<i" remain as
    // text.
    struct Case { const char *what; QString text; std::vector<Run> runs; } cases[] = {
        {"colour by #RRGGBB", "<font color=\"#FF0000\">red</font> plain",
         {{"red", QColor(255, 0, 0), false, false}, {" plain", std::nullopt, false, false}}},
        {"colour by name in capitals", "<FONT COLOR=red>x</FONT>", {{"x", QColor(255, 0, 0), false, false}}},
        {"colour by name, quoted", "<font color='LightGreen'>x</font>", {{"x", QColor(0x90, 0xee, 0x90), false, false}}},
        {"colour by bare hex", "<font color=00ff00>x</font>", {{"x", QColor(0, 255, 0), false, false}}},
        {"face first sets no colour", "<font face=Arial color=red>x</font>", {{"x", std::nullopt, false, false}}},
        {"font without attributes is white", "<font>x</font>", {{"x", QColor(255, 255, 255), false, false}}},
        {"bold and italic together", "<b><i>x</i></b>", {{"x", std::nullopt, true, true}}},
        {"tags in any case", "<I>a</i><B>b</b>", {{"a", std::nullopt, true, false}, {"b", std::nullopt, false, true}}},
        {"nested colour and italic", "<font color=blue><i>a</i>b</font>",
         {{"a", QColor(0, 0, 255), true, false}, {"b", QColor(0, 0, 255), false, false}}},
        {"unknown tags dropped", "<u>a</u> b", {{"a b", std::nullopt, false, false}}},
        {"a lone angle bracket stays", "1 < 2 > 0 <i", {{"1 < 2 > 0 <i", std::nullopt, false, false}}},
        {"trailing blanks removed", "x  \t", {{"x", std::nullopt, false, false}}},
    };
    for (const Case &c : cases) {
        const ZAttributedString styled = parser.parseSubtitleString(c.text);
        // The count is asserted first, because the loop indexes the parsed runs by the expected
        // ones. Neighbouring pieces of equal style must therefore have been merged into one run.
        ASSERT_EQ(styled.runs().size(), c.runs.size()) << c.what << ": " << styled.string().toStdString();
        for (size_t i = 0; i < c.runs.size(); ++i) {
            const ZAttributedString::Run &run = styled.runs()[i];
            EXPECT_EQ(styled.string().mid(run.location, run.length), c.runs[i].text) << c.what;
            EXPECT_EQ(run.attributes.foregroundColor, c.runs[i].color) << c.what;
            EXPECT_EQ(run.attributes.hasMarker(ZFontItalicAttributeName), c.runs[i].italic) << c.what;
            EXPECT_EQ(run.attributes.hasMarker(ZFontBoldAttributeName), c.runs[i].bold) << c.what;
        }
    }
    EXPECT_TRUE(parser.parseSubtitleString("").isEmpty());
}

// A capital code holds for the whole cue and a small one for its own line. In the second row the
// break belongs to the unstyled run "\nZbyt"; between two bold lines it is a plain run by itself.
// With {Y:i} on the first line and {y:b} on the third, "c" is both italic and bold. Braces that do
// not form a code, or are never closed, stay in the text.
TEST(ZSubtitleParser_TXT, MicroDVDControlCodesStyleTheCueAndAreNoText)
{
    struct Run { QString text; bool italic, bold; };
    struct Case { const char *what; QString line; std::vector<Run> runs; } cases[] = {
        {"capital italic over every line", "{25}{50}{Y:i}Baza, tu 7-3.|Mam denata",
         {{"Baza, tu 7-3.\nMam denata", true, false}}},
        {"small bold over its own line", "{25}{50}{y:b}Odcinek|Zbyt", {{"Odcinek", false, true}, {"\nZbyt", false, false}}},
        {"colour and small bold on each line", "{25}{50}{C:$aaccff}{y:b}Odcinek 03x05|{y:b}Zbyt",
         {{"Odcinek 03x05", false, true}, {"\n", false, false}, {"Zbyt", false, true}}},
        {"both in one code", "{25}{50}{y:b,i}x", {{"x", true, true}}},
        {"capital and small together", "{25}{50}{Y:i}a|{y:i}b|{y:b}c", {{"a\nb\n", true, false}, {"c", true, true}}},
        {"font, size and position codes dropped", "{25}{50}{f:Arial}{s:12}{P:0}plain", {{"plain", false, false}}},
        {"braces that are no code stay", "{25}{50}{Hi} {1:b} {Y:i", {{"{Hi} {1:b} {Y:i", false, false}}},
        {"MPL2", "[10][20]{Y:b}ZJAWISKA", {{"ZJAWISKA", false, true}}},
        {"TMPlayer", "00:03:04:{Y:i}Baza|tu", {{"Baza\ntu", true, false}}},
    };
    for (const Case &c : cases) {
        // The rate only matters to the MicroDVD rows; MPL2 and TMPlayer lines take the same codes.
        const auto tracks = parse(c.line, "a.txt", 25);
        ASSERT_TRUE(tracks && tracks->size() == 1) << c.what;
        const ZAttributedString &styled = *tracks->front()->itemAt(0)->string();
        ASSERT_EQ(styled.runs().size(), c.runs.size()) << c.what << ": " << styled.string().toStdString();
        for (size_t i = 0; i < c.runs.size(); ++i) {
            const ZAttributedString::Run &run = styled.runs()[i];
            EXPECT_EQ(styled.string().mid(run.location, run.length), c.runs[i].text) << c.what;
            EXPECT_EQ(run.attributes.hasMarker(ZFontItalicAttributeName), c.runs[i].italic) << c.what;
            EXPECT_EQ(run.attributes.hasMarker(ZFontBoldAttributeName), c.runs[i].bold) << c.what;
        }
    }
}

TEST(ZSubtitleParser_TXT, CarriageReturnsBecomeOneLineBreak)
{
    // The line ends are handled in parseSubtitleString() itself, so a cue that never went through
    // parseString() gets them right too. "\r\n" counts as one break, and so does a lone "\r".
    ZSubtitleParser_TXT parser{QUrl()};
    EXPECT_EQ(parser.parseSubtitleString("Hello\r\nWorld\rand\n<i>more</i>").string(), "Hello\nWorld\nand\nmore");
}

TEST(ZSubtitleParser_TXT, PipeIsALineBreakOnlyOutsideSubRip)
{
    // A parser that never read a file (the embedded-track case) keeps "|".
    ZSubtitleParser_TXT parser{QUrl()};
    // MicroDVD and MPL2 texts turn the same character into a line break in TimesOfEachFormat, so
    // the change depends on a format having been found first.
    EXPECT_EQ(parser.parseSubtitleString("a|b").string(), "a|b");
    EXPECT_EQ(parser.parseSubtitleString("<font color=red>r</font>").runs().front().attributes.foregroundColor,
              QColor(255, 0, 0));
}

TEST(ZSubtitleParser_TXT, AByteOrderMarkHidesNoFormat)
{
    // glibc keeps a UTF-8 mark as U+FEFF, before the first digit.
    const QString text = ZSubtitleParser::decodeText("\xef\xbb\xbf" + subRip.toUtf8(), TextEncodings::DOSKorean);
    EXPECT_EQ(cuesOf(parse(text)), cuesOf(parse(subRip)));
}

TEST(ZSubtitleParser_TXT, IndexAndTimeLines)
{
    // An empty text passes as an index, as do digits with a trailing blank, so callers cannot take
    // a match as proof that a number is there.
    EXPECT_TRUE(ZSubtitleParser_TXT::isIndexString(u"123"));
    EXPECT_TRUE(ZSubtitleParser_TXT::isIndexString(u""));
    EXPECT_TRUE(ZSubtitleParser_TXT::isIndexString(u"12 "));
    EXPECT_FALSE(ZSubtitleParser_TXT::isIndexString(u"12a"));
    float begin = -1, end = -1;
    // The first time is 60 + 2 + 0.003 seconds and the second 3600 + 0.999.
    ZSubtitleParser_TXT::parse_TIMES(u"00:01:02,003 --> 01:00:00,999", &begin, &end);
    EXPECT_FLOAT_EQ(begin, 62.003f);
    EXPECT_FLOAT_EQ(end, 3600.999f);
    begin = end = -7;
    // Either "." or "," may stand before the milliseconds, even mixed within one line.
    ZSubtitleParser_TXT::parse_TIMES(u"00:00:38.500 --> 00:00:41,628", &begin, &end);
    EXPECT_FLOAT_EQ(begin, 38.5f);
    EXPECT_FLOAT_EQ(end, 41.628f);
    // No time can be -7, so a value written by mistake would show. A bad line must leave both
    // outputs alone, even when its first time reads well, as in the line that stops after the
    // arrow.
    begin = end = -7;
    for (const char16_t *line : {u"00:00:01;000 --> 00:00:04,000", u"00:00:01,000 --> 00:00:0x,000",
                                 u"00:00:01,000 -->", u"00:00:01,000 --> 00:00:04,000000000000"}) {
        ZSubtitleParser_TXT::parse_TIMES(line, &begin, &end);
        EXPECT_EQ(begin, -7) << QString::fromUtf16(line).toStdString();
        EXPECT_EQ(end, -7);
    }
}
