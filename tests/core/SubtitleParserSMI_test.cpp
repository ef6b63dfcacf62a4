/*
 * Feeds SAMI text straight to the parser and checks the tracks it makes: their names, languages,
 * cue times, text and styling. Most tests build a document with sami(), run it through parse() and
 * turn a track into plain cues with cuesOf(), so that a whole track can be compared at once. Start
 * values are milliseconds in the text and seconds in the cues. A cue lasts until the next SYNC of
 * its class, and a later one holding just &nbsp; ends it without adding a cue. The tests share no
 * state; each call of parse() has a parser of its own.
 */
#include "Subtitle/ZSubtitleParser_SMI.h"
#include "support/SubtitleCue.h"

#include <gtest/gtest.h>

namespace {

// The text is handed over directly, so no file is written for the URL.
ZSubtitleList parse(const QString &text, std::optional<bool> replaceNewLineWithBR = std::nullopt)
{
    ZSubtitleParser_SMI parser(QUrl::fromLocalFile("/tmp/a.smi"));
    QVariantMap options;
    // Left unset, the option is not passed at all, so the parser's own default applies.
    if (replaceNewLineWithBR)
        options.insert(ZSubtitleOptionReplaceNewLineWithBR, *replaceNewLineWithBR);
    const std::optional<ZSubtitleList> tracks = parser.parseString(text, options, nullptr);
    EXPECT_TRUE(tracks);
    // A parse that gives no list is recorded as a failure above and goes on as an empty list, so
    // the callers need no check for it.
    return tracks.value_or(ZSubtitleList());
}

// Drops the styling and keeps text and times, which are compared exactly and not within a
// tolerance.
std::vector<Cue> cuesOf(const ZSubtitle &track)
{
    std::vector<Cue> cues;
    for (const ZSubtitleItemPtr &item : track.items())
        cues.push_back({item->string()->string(), item->beginTime(), item->endTime()});
    return cues;
}

// The style rules stand inside an HTML comment in the STYLE element, as SAMI files write them, so
// the parser must read them there and not skip them as a note.
QString sami(const QString &style, const QString &body)
{
    return "<SAMI>\n<HEAD>\n<TITLE>t</TITLE>\n<STYLE TYPE=\"text/css\">\n<!--\n" + style +
           "\n-->\n</STYLE>\n</HEAD>\n<BODY>\n" + body + "\n</BODY>\n</SAMI>\n";
}

// The rule for P comes before the class; it names no class and must not become a track.
const QString koreanStyle = "P { margin-left:8pt; }\n.KRCC { Name:Korean; lang:ko-KR; SAMIType:CC; }";

}

TEST(ZSubtitleParser_SMI, OneClassWithBreakAndNbsp)
{
    const ZSubtitleList tracks = parse(sami(koreanStyle, "<SYNC Start=1000><P Class=KRCC>Hello<BR>World\n"
                                                         "<SYNC Start=3000><P Class=KRCC>&nbsp;"));
    ASSERT_EQ(tracks.size(), 1u);
    const ZSubtitle &track = *tracks[0];
    EXPECT_EQ(track.type(), "SMI");
    EXPECT_EQ(track.name(), "Korean");
    EXPECT_EQ(track.language(), "ko-KR");
    EXPECT_EQ(track.extraInfo(), "KRCC");
    EXPECT_EQ(track.trackName(), "External Subtitle");
    EXPECT_FALSE(track.isEmbedded());
    // 1000 ms and 3000 ms become 1 and 3. The second SYNC only ends the cue, and <BR> is the line
    // break, while the one in the source is not kept.
    EXPECT_EQ(cuesOf(track), (std::vector<Cue>{{"Hello\nWorld", 1, 3}}));
}

TEST(ZSubtitleParser_SMI, TwoClassesGiveTwoTracksWithTheirColoursAndTimes)
{
    const ZSubtitleList tracks =
        parse(sami(".KRCC { Name:Korean; lang:ko-KR; }\n.ENCC { Name:English; lang:en-US; }",
                   "<SYNC Start=1000><P Class=KRCC><font color=\"#FF0000\">Annyeong</font>\n"
                   "<SYNC Start=1000><P Class=ENCC><FONT COLOR=blue>Hello</FONT>\n"
                   "<SYNC Start=2500><P Class=ENCC>&nbsp;\n"
                   "<SYNC Start=4000><P Class=KRCC>&nbsp;"));
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0]->name(), "Korean");
    EXPECT_EQ(tracks[1]->name(), "English");
    EXPECT_EQ(tracks[1]->language(), "en-US");
    // Each class keeps its own times: the English &nbsp; at 2500 ends the English cue at 2.5 but
    // leaves the Korean one running to 4.
    EXPECT_EQ(cuesOf(*tracks[0]), (std::vector<Cue>{{"Annyeong", 1, 4}}));
    EXPECT_EQ(cuesOf(*tracks[1]), (std::vector<Cue>{{"Hello", 1, 2.5}}));
    EXPECT_EQ(tracks[0]->itemAt(0)->string()->attributesAt(0).foregroundColor, QColor(255, 0, 0));
    EXPECT_EQ(tracks[1]->itemAt(0)->string()->attributesAt(0).foregroundColor, QColor(0, 0, 255));
}

TEST(ZSubtitleParser_SMI, CueTextPasses)
{
    const auto textOf = [](const QString &cue, bool replaceNewLineWithBR) {
        const ZSubtitleList tracks = parse(sami(koreanStyle, "<SYNC Start=0><P Class=KRCC>" + cue +
                                                                 "\n<SYNC Start=9000><P Class=KRCC>&nbsp;"),
                                           replaceNewLineWithBR);
        return tracks.empty() ? QString("<none>") : tracks[0]->itemAt(0)->string()->string();
    };
    // A line break between words becomes a space, but one right after a tag leaves nothing.
    // Entities work in either case and without their semicolon, and &nbsp; disappears from the
    // text. A "<" that begins no complete tag stays as it is written.
    struct Case { QString cue; bool replace; QString text; } cases[] = {
        {"one\ntwo", false, "one two"},
        {"one\ntwo", true, "one\ntwo"},
        {"<i>one</i>\ntwo", false, "onetwo"},
        {"  one   \r\n\r\n two  ", false, "  one  two"},
        {"a &lt;b&gt; c", false, "a  c"},  // an I or B tag written with entities styles
        {"1 &lt 2 &gt; 0 &LT;", false, "1 < 2 > 0 <"},
        {"x&nbsp;y&NBSP", false, "xy"},
        {"one  <br>two<BR>", false, "one\ntwo"},
        {"a<!-- note -->b", false, "ab"},
        {"<ruby>kan<rt>ka</rt></ruby></P></SYNC>", false, "kanka"},
        {"a < b", false, "a < b"},
        {"open <font color=red", false, "open <font color=red"},
        {"x<", false, "x<"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(textOf(c.cue, c.replace), c.text) << c.cue.toStdString();
}

TEST(ZSubtitleParser_SMI, StylingRuns)
{
    const ZSubtitleList tracks =
        parse(sami(koreanStyle, "<SYNC Start=0><P Class=KRCC><b>B</b><i>I</i><font color=ff0000>R</font>"
                                "<font color=\"\">W</font><font face=x>N</font><em>E</em>"));
    ASSERT_EQ(tracks.size(), 1u);
    const ZAttributedString &text = *tracks[0]->itemAt(0)->string();
    // One letter for each run, so the index in the checks below is the place of the run: B is 0
    // and E is 5.
    EXPECT_EQ(text.string(), "BIRWNE");
    EXPECT_TRUE(text.attributesAt(0).hasMarker(ZFontBoldAttributeName));
    EXPECT_TRUE(text.attributesAt(1).hasMarker(ZFontItalicAttributeName));
    EXPECT_FALSE(text.attributesAt(1).hasMarker(ZFontBoldAttributeName));
    // The colour is read without its "#" too. An empty colour gives white, while a font tag
    // without one sets no colour, and <em> sets nothing.
    EXPECT_EQ(text.attributesAt(2).foregroundColor, QColor(255, 0, 0));
    EXPECT_EQ(text.attributesAt(3).foregroundColor, QColor(255, 255, 255));
    EXPECT_EQ(text.attributesAt(4).foregroundColor, std::nullopt);
    EXPECT_EQ(text.attributesAt(5), ZTextAttributes());
}

TEST(ZSubtitleParser_SMI, ClassesAndSyncs)
{
    // Several P tags in one SYNC: each class gets its text, a speaker line
    // and its text of one class join.
    ZSubtitleList tracks = parse(sami(".AA { Name:A; }\n.BB { Name:B; }",
                                      "<SYNC Start=1000>\n  <P Class=AA ID=Source>Speaker</P>\n"
                                      "  <P Class=AA>first</P>\n  <P Class=BB>second</P>\n</SYNC>\n"
                                      "<SYNC Start=2000>\n  <P Class=BB>&nbsp;</P>\n</SYNC>\n"
                                      "<SYNC Start=4000>\n  <P Class=AA>&nbsp;</P>\n</SYNC>\n"));
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0]->name(), "A");
    // The two AA paragraphs of one SYNC join with nothing between them. The BB SYNC at 2000 does
    // not end this cue; it runs to 4000.
    EXPECT_EQ(cuesOf(*tracks[0]), (std::vector<Cue>{{"Speakerfirst", 1, 4}}));
    EXPECT_EQ(cuesOf(*tracks[1]), (std::vector<Cue>{{"second", 1, 2}}));

    // Without a class the cue goes to "Unnamed"; a SYNC without START
    // suppresses its cue; a START that is no number reads as 0.
    tracks = parse("<SAMI><BODY><SYNC Start=500><P>first<SYNC End=700><P>gone<SYNC Start=x><P>zero"
                   "<SYNC Start=2000><P>last</BODY></SAMI>");
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0]->name(), "Unnamed");
    // The cues are sorted by time, though "zero" stands after "first" in the text. "zero" ends
    // where "first" begins, at 0.5, and "first" at 2. "last" has no SYNC after it and gets 5
    // seconds, 2 to 7.
    EXPECT_EQ(cuesOf(*tracks[0]), (std::vector<Cue>{{"zero", 0, 0.5}, {"first", 0.5, 2}, {"last", 2, 7}}));

    // A two-word name keeps its first word; "#" rules end the class.
    tracks = parse(sami(".ENCC { Name: English Captions; lang: en-US; }\n#Src { Name: Other; }",
                        "<SYNC Start=0><P Class=ENCC>x"));
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0]->name(), "English");
    EXPECT_EQ(tracks[0]->language(), "en-US");
}

TEST(ZSubtitleParser_SMI, EmptyClassOrLanguageMatchesNothing)
{
    const ZSubtitleList tracks =
        parse(sami(". { Name:; lang:; }\n.KRCC { lang:; }", "<SYNC Start=0><P Class=>a<SYNC Start=1000><P Class=KRCC>b"));
    ASSERT_EQ(tracks.size(), 2u);
    // The class declared in the style comes first, though its cue is the later one; "Unnamed"
    // follows.
    EXPECT_EQ(tracks[0]->extraInfo(), "KRCC");
    EXPECT_EQ(tracks[0]->language(), "Unknown Language");  // "lang:;" names none
    EXPECT_EQ(tracks[1]->name(), "Unnamed");                // an empty class is no class
    for (const ZSubtitlePtr &track : tracks) {
        // An empty wish must not match, even on tracks whose language or class was left empty.
        EXPECT_FALSE(track->checkDefaultLanguage({""}));
        EXPECT_FALSE(track->checkDefaultLanguage({"ko"}));
    }
    // The class name counts as well as the language, without regard to case, and the empty entry
    // before it does not stop the search.
    EXPECT_TRUE(tracks[0]->checkDefaultLanguage({"", "krcc"}));
}

TEST(ZSubtitleParser_SMI, DamagedTextLoadsWhatItCan)
{
    // Mostly texts that break off inside a tag, a comment or a style, with a number too large for
    // an integer, a stray run of brackets and text without SAMI among them.
    const QString cases[] = {
        "", "<", "<!--", "<SYNC", "<SYNC Start=1000><P Class=KRCC>text never closed <b",
        "<SAMI><BODY><SYNC Start=1000><P>a<!-- comment never closed", "<STYLE><!-- .A { Name", "<STYLE>",
        "<STYLE TYPE=text/plain><!-- .A -->", "<SYNC Start=99999999999999999999><P>big", "<<<>>><SYNC Start=1><P><",
        "plain text, no SAMI at all",
    };
    // Either no track or one with cues is fine; a track without cues is not.
    for (const QString &text : cases) {
        const ZSubtitleList tracks = parse(text);
        for (const ZSubtitlePtr &track : tracks)
            EXPECT_FALSE(track->isEmpty());
    }
    ZSubtitleList tracks = parse("<SYNC Start=1000><P Class=KRCC>text never closed <b");
    ASSERT_EQ(tracks.size(), 1u);
    // The unfinished "<b" is kept as text. The class needs no style rule to get its track.
    EXPECT_EQ(tracks[0]->itemAt(0)->string()->string(), "text never closed <b");
    EXPECT_TRUE(parse("plain text, no SAMI at all").empty());
}
