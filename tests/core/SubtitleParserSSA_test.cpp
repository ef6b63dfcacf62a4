/*
 * Checks how SSA and ASS scripts become timed, styled cues. Most tests glue a script together from
 * assHeader and event(), send it through parse(), and flatten the first track with cuesOf() so
 * that texts and times compare as one vector. The others call the parser directly: setStyles()
 * followed by parseSubtitleString() for single blocks, the static colour and time readers, and
 * parseWithOptions() on AVI files written to a temporary folder. The AVI test runs ffmpeg, so that
 * program has to be installed.
 */
#include "Shared/TextEncodings.h"
#include "Subtitle/ZSubtitleParser_SSA.h"
#include "support/AviScriptFixtures.h"
#include "support/SubtitleCue.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The text is handed over directly, so the path only gives the parser a name to hold. A refused
// script fails the test here, yet the caller still goes on with an empty list; check the size
// before indexing the result.
ZSubtitleList parse(const QString &text)
{
    ZSubtitleParser_SSA parser(QUrl::fromLocalFile("/tmp/a.ass"));
    const std::optional<ZSubtitleList> tracks = parser.parseString(text, {}, nullptr);
    EXPECT_TRUE(tracks);
    return tracks.value_or(ZSubtitleList());
}

// Reads the first track only. No track gives no cues, so a comparison fails with a readable
// difference instead of indexing an empty list.
std::vector<Cue> cuesOf(const ZSubtitleList &tracks)
{
    std::vector<Cue> cues;
    if (!tracks.empty())
        for (const ZSubtitleItemPtr &item : tracks[0]->items())
            cues.push_back({item->string()->string(), item->beginTime(), item->endTime()});
    return cues;
}

// Colours are written blue, green, red after the leading alpha pair: 0000FFFF has blue 00, green
// FF and red FF, so Default is yellow. Default has Bold 1 and is expected bold, while Plain is
// white with Bold -1. The events format must keep the field order that event() writes.
const QString assHeader =
    "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, Bold, Italic\n"
    "Style: Default,Arial,20,&H0000FFFF,&H000000FF,&H00000000,&H00000000,1,0\n"
    "Style: Plain,Arial,20,&H00FFFFFF,&H000000FF,&H00000000,&H00000000,-1,0\n\n"
    "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";

// The times argument fills two fields, start and end, and brings its own comma. The text goes last
// because it may hold commas itself.
QString event(const QString &times, const QString &text, const QString &style = "Default")
{
    return "Dialogue: 0," + times + "," + style + ",,0,0,0,," + text + "\n";
}

}

TEST(ZSubtitleParser_SSA, AssExample)
{
    const ZSubtitleList tracks = parse(assHeader + event("0:00:01.00,0:00:03.50", "Hello\\NWorld") +
                                       event("0:00:02.00,0:00:04.00", "{\\i1}Second"));
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0]->type(), "SSA");
    EXPECT_EQ(tracks[0]->trackName(), "External Subtitle");
    // The source cues overlap, 1 to 3.5 and 2 to 4, so the track is cut at 2 and 3.5. The middle
    // piece holds both texts, the earlier cue first.
    EXPECT_EQ(cuesOf(tracks), (std::vector<Cue>{{"Hello\nWorld", 1, 2},
                                                {"Hello\nWorld\nSecond", 2, 3.5},
                                                {"Second", 3.5, 4}}));
    // Joining cues must not lose or spread their styles. The run "Hello\nWorld" contains a break
    // but is not equal to one, so it is still checked.
    for (const ZSubtitleItemPtr &item : tracks[0]->items()) {
        const ZAttributedString &text = *item->string();
        for (const ZAttributedString::Run &run : text.runs()) {
            if (text.string().mid(run.location, run.length) == "\n")
                continue;  // the break the track puts between joined cues
            EXPECT_EQ(run.attributes.foregroundColor, QColor(255, 255, 0));
            EXPECT_TRUE(run.attributes.hasMarker(ZFontBoldAttributeName));
            const bool second = text.string().mid(run.location, run.length).contains("Second");
            EXPECT_EQ(run.attributes.hasMarker(ZFontItalicAttributeName), second);
        }
    }
}

TEST(ZSubtitleParser_SSA, SsaWithDecimalColoursIsWhite)
{
    // Mixes "\n" and "\r\n" line ends, names a style that is not defined, and breaks the line with
    // a small "\\n", which counts like "\\N". 16777215 is 0xFFFFFF.
    const ZSubtitleList tracks =
        parse("[Script Info]\nScriptType: v4.00\n\n[V4 Styles]\r\n"
              "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, TertiaryColour, BackColour, Bold\r\n"
              "Style: *Default,Arial,28,16777215,65535,65535,-2147483640,-1\r\n\r\n[Events]\r\n"
              "Format: Marked, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\r\n"
              "Dialogue: Marked=0,0:00:01.50,0:00:02.00,NoSuchStyle,,0000,0000,0000,,{\\i1}one\\ntwo{\\i0}\r\n");
    EXPECT_EQ(cuesOf(tracks), (std::vector<Cue>{{"one\ntwo", 1.5, 2}}));
    const ZAttributedString &text = *tracks.at(0)->itemAt(0)->string();
    EXPECT_EQ(text.attributesAt(0).foregroundColor, QColor(255, 255, 255));
    EXPECT_FALSE(text.attributesAt(0).hasMarker(ZFontBoldAttributeName));  // "-1" is not "1"
    EXPECT_TRUE(text.attributesAt(0).hasMarker(ZFontItalicAttributeName));
}

TEST(ZSubtitleParser_SSA, OverrideBlocks)
{
    ZSubtitleParser_SSA parser(QUrl::fromLocalFile("/tmp/a.ass"));
    parser.setStyles(0, assHeader);
    // A block has no times: an order number and the layer come first, and the style is the third
    // field. Plain is neither bold nor coloured, so a difference comes from the override block.
    const auto styled = [&](const QString &text) { return parser.parseSubtitleString(0, "0,0,Plain,,0,0,0,," + text); };

    ZAttributedString text = styled("{\\c&H0000FF&}red{\\r}plain");
    EXPECT_EQ(text.string(), "redplain");
    // 0000FF is blue 00, green 00, red FF. "red" takes offsets 0 to 2, so offset 3 is the first
    // letter after {\\r}, back in the white of Plain.
    EXPECT_EQ(text.attributesAt(0).foregroundColor, QColor(255, 0, 0));
    EXPECT_EQ(text.attributesAt(3).foregroundColor, QColor(255, 255, 255));

    // Unknown commands and a block without a command leave no text, and "\\h" becomes a space.
    // Offset 0 is "a" and offset 1 is "x".
    text = styled("{\\b1}a{\\bord2}x{\\pos(10,20)}y{no command}z{\\fad(1,2)\\b1}w h\\hk");
    EXPECT_EQ(text.string(), "axyzw h k");
    EXPECT_TRUE(text.attributesAt(0).hasMarker(ZFontBoldAttributeName));
    EXPECT_FALSE(text.attributesAt(1).hasMarker(ZFontBoldAttributeName));  // a border command is bold off

    // "\\1c" works like "\\c", and "\\c" without a value returns to the colour of the style.
    // "\\clip" also begins with "\\c" but must not be taken for a colour. Offset 4 starts "back"
    // and offset 9 starts "clip".
    text = styled("{\\1c&HFF0000&\\b1}blue{\\c}back {\\clip(0,0,5,5)}clip");
    EXPECT_EQ(text.attributesAt(0).foregroundColor, QColor(0, 0, 255));
    EXPECT_EQ(text.attributesAt(4).foregroundColor, QColor(255, 255, 255));
    EXPECT_EQ(text.attributesAt(9).foregroundColor, QColor(255, 255, 255));

    // A "{" without "}" is text.
    EXPECT_EQ(styled("open {\\b1 brace").string(), "open {\\b1 brace");
    EXPECT_EQ(styled("{}").string(), "");
}

TEST(ZSubtitleParser_SSA, ColourTextsOfAnyLength)
{
    // Digits are taken in pairs from the right as red, green, blue, and a missing pair counts as
    // FF. "&H00FF" thus has red FF, green 00 and no blue, giving (255, 0, 255); "&HF" is red 0F,
    // or 15. An alpha pair is ignored.
    struct Case { const char *text; QColor color; } cases[] = {
        {"&H0000FF&", QColor(255, 0, 0)},
        {"&H00FF00", QColor(0, 255, 0)},
        {"&H80FF0000", QColor(0, 0, 255)},
        {"&H00FF", QColor(255, 0, 255)},     // green and red
        {"&H00", QColor(0, 255, 255)},       // red alone
        {"&HF", QColor(15, 255, 255)},       // odd counts read with a leading 0
        {"&H", QColor(255, 255, 255)},
        {"&", QColor(255, 255, 255)},
        {"", QColor(255, 255, 255)},
        {"16777215", QColor(255, 255, 255)},
        {"&H1234567890ABCDEF", QColor(0xef, 0xcd, 0xab)},  // the last eight digits
        {"&HZZ", QColor(255, 255, 255)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZSubtitleParser_SSA::colorFromSSAString(c.text), c.color) << c.text;
}

TEST(ZSubtitleParser_SSA, Times)
{
    // The number after the dot counts hundredths, so "2.5" is 2.05 seconds. "0:01" is hours and
    // minutes, hence 60. Text that does not read gives -1, and a huge hour count is held at
    // 999999999.
    struct Case { const char *text; float seconds; } cases[] = {
        {"0:00:01.00", 1}, {"1:02:03.45", 3723.45f}, {" 0:00:02.5", 2.05f}, {"0:01", 60},
        {"x", -1}, {"", -1}, {"99999999999:0:0.0", 999999999 * 3600.0f},
    };
    // The tolerance grows with the value, since a float cannot hold the largest case to a
    // millisecond; below one second it stays at 0.001.
    for (const Case &c : cases)
        EXPECT_NEAR(ZSubtitleParser_SSA::ssaTimeFromString(QString(c.text)), c.seconds, 1e-3 * std::max(1.f, c.seconds))
            << c.text;
}

TEST(ZSubtitleParser_SSA, CommentLineJoinsTheEarlierCue)
{
    // A line that is no Dialogue line is added to the cue before it, whole. The lines of the Fonts
    // and Graphics sections must not end up in "second" the same way.
    const ZSubtitleList tracks = parse(assHeader + event("0:00:01.00,0:00:02.00", "first") +
                                       "Comment: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,note\n" +
                                       event("0:00:03.00,0:00:04.00", "second") +
                                       "\n[Fonts]\nfontname: a.ttf\nM7Q`a6(\n[Graphics]\nfilename: b.png\n");
    EXPECT_EQ(cuesOf(tracks),
              (std::vector<Cue>{{"first\nComment: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,note", 1, 2}, {"second", 3, 4}}));
}

TEST(ZSubtitleParser_SSA, MatroskaBlocksUseTheTrackStyles)
{
    ZSubtitleParser_SSA parser(QUrl::fromLocalFile("/tmp/a.mkv"));
    // Styles are kept by track number, so only blocks given with 3 find them.
    parser.setStyles(3, assHeader);
    const ZAttributedString text = parser.parseSubtitleString(3, "12,0,Default,,0,0,0,,Hi, there");
    EXPECT_EQ(text.string(), "Hi, there");
    EXPECT_EQ(text.attributesAt(0).foregroundColor, QColor(255, 255, 0));
    EXPECT_TRUE(text.attributesAt(0).hasMarker(ZFontBoldAttributeName));
    // Another track has no styles: plain text.
    EXPECT_EQ(parser.parseSubtitleString(4, "13,0,Default,,0,0,0,,Hi").runs().at(0).attributes, ZTextAttributes());
}

TEST(ZSubtitleParser_SSA, DamagedScriptsLoadWhatTheyCan)
{
    // parse() expects a list, so these scripts must give an empty one and not a failure.
    EXPECT_TRUE(parse("[V4+ Styles]\nFormat: Name\nStyle: Default\n").empty());  // no events
    EXPECT_TRUE(parse("[Events]\n" + event("0:00:01.00,0:00:02.00", "x")).empty());  // no styles
    EXPECT_TRUE(parse("").empty());
    // Style lines longer or shorter than their format, a format without
    // Name or PrimaryColour, no events format, times that do not read.
    const QString cases[] = {
        "[V4+ Styles]\nFormat: Name, PrimaryColour\nStyle: Default,&H0000FF,1,2,3,4,5\nStyle: Short\n[Events]\n"
        "Format: Layer, Start, End, Style, Text\nDialogue: 0,0:00:01.00,0:00:02.00,Default,long",
        "[V4+ Styles]\nFormat: Fontname\nStyle: Arial\n[Events]\nFormat: Start, End, Text\nDialogue: 0:00:01.00,0:00:02.00,x",
        "[V4+ Styles]\n[Events]\nDialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,x",
        "[V4 Styles]\n[Events]\nFormat: Start, End, Text\nDialogue: bad,worse,x\nDialogue: 0:00:03.00,0:00:01.00,back\n"
        "Dialogue: {,}\nDialogue:",
    };
    // A damaged script may give no track, but a track that does come back must hold a cue.
    for (const QString &text : cases)
        for (const ZSubtitlePtr &track : parse(text))
            EXPECT_FALSE(track->isEmpty());
    const ZSubtitleList tracks = parse(cases[0]);
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0]->itemAt(0)->string()->attributesAt(0).foregroundColor, QColor(255, 0, 0));
}

TEST(ZSubtitleParser_SSA, ScriptStoredInAnAviMovie)
{
    QTemporaryDir folder;
    const QString plain = folder.filePath("plain.avi");
    ASSERT_TRUE(TestSupport::runProgram("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "color=s=16x16:r=2:d=1",
                                                   "-c:v", "mpeg4", plain}));
    const QByteArray bytes = TestSupport::readFileBytes(plain);
    // Ended by the chunk's end, or by a 0 byte before binary padding.
    const QByteArray script = (assHeader + event("0:00:00.50,0:00:01.00", "in the movie")).toUtf8();
    // The explicit length 8 is needed because the bytes begin with zeros, where a plain C string
    // would end.
    const struct {
        const char *layout;
        QByteArray movie;
    } cases[] = {
        {"an indexed text chunk", TestSupport::aviWithIndexedTextChunk(bytes, script)},
        {"the header's padding", TestSupport::aviWithScriptInJunk(bytes, script + QByteArray("\0\0binary", 8))},
    };
    const QVariantMap options{{ZSubtitleOptionStringEncoding, TextEncodings::UTF8}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.layout);
        ASSERT_FALSE(c.movie.isEmpty());
        const QString withScript = folder.filePath("script.avi");
        TestSupport::writeFileBytes(withScript, c.movie);
        ZSubtitleParser_SSA found(QUrl::fromLocalFile(withScript));
        EXPECT_EQ(cuesOf(*found.parseWithOptions(options, nullptr)), (std::vector<Cue>{{"in the movie", 0.5, 1}}));
    }
    // A movie without a script is a success with an empty list; a file that cannot be read gives
    // no list.
    ZSubtitleParser_SSA none(QUrl::fromLocalFile(plain));
    EXPECT_TRUE(none.parseWithOptions(options, nullptr)->empty());
    ZError error;
    ZSubtitleParser_SSA missing(QUrl::fromLocalFile(folder.filePath("missing.avi")));
    EXPECT_FALSE(missing.parseWithOptions(options, &error));
}
