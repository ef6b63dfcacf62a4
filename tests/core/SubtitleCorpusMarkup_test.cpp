// The SAMI and SSA/ASS files of the shared corpus, written by others: each
// loads or is refused, and the cue begin times ffmpeg reads from the same
// file are cue begin times of the tracks.
#include "Shared/TextEncodings.h"
#include "Subtitle/ZSubtitleParser_SMI.h"
#include "Subtitle/ZSubtitleParser_SSA.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The macro has to expand to a string literal, since the compiler joins it with the path after it.
// The folder lies beside the source tree, not in it, so a checkout without it skips the test
// below.
const QString corpus = QStringLiteral(ZELVIK_SOURCE_DIR "/../shared/corpus/subtitles");

struct CorpusFile {
    const char *path;
    int encoding;
    const char *ffmpegEncoding;  // for -sub_charenc; none: ffmpeg cannot read the file
    size_t tracks;                // 0: refused with no track
};

// The parser and ffmpeg each get the encoding in their own form, so both columns of a row must fit
// the same file. The UTF-16 row still passes UTF8 to the parser, which has to load that file all
// the same. Rows with nullptr go through the order and character checks but not the comparison of
// times.
const CorpusFile files[] = {
    {"sami/cp949_01_Hanbange.smi", TextEncodings::DOSKorean, "CP949", 1},
    {"sami/utf16_01_KamisamaNiNattaHi.smi", TextEncodings::UTF8, "UTF-16", 1},
    {"sami/Bakemonogatari_-_01.smi", TextEncodings::UTF8, "UTF-8", 1},
    {"sami/font-reposition.smi", TextEncodings::UTF8, "UTF-8", 1},
    {"sami/smi_-_Formatted.smi", TextEncodings::UTF8, nullptr, 2},
    {"ass/20140117-211217_invalidSub.ass", TextEncodings::UTF8, nullptr, 1},
    {"ass/HP2.ssa", 0x500, "CP1252", 1},
    {"ass/python-ass_test.ass", TextEncodings::UTF8, "UTF-8", 1},
    {"ass/test-with-fonts.ass", TextEncodings::UTF8, "UTF-8", 1},
};

// Lets ffmpeg turn the file into SRT on its standard output and reads the begin times, in seconds,
// out of that text.
std::vector<double> ffmpegBeginTimes(const QString &path, const char *encoding)
{
    QString output;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a function
    // that returns one. After a failed run the list may be empty, but the failure is already
    // recorded.
    EXPECT_TRUE(TestSupport::runProgram(
        "ffmpeg", {"-v", "error", "-sub_charenc", encoding, "-i", path, "-f", "srt", "-"}, &output));
    // Cues with text only: an empty cue just ends the one before.
    std::vector<double> times;
    // The last group wants a visible character on the line right after the times, which is what
    // leaves empty cues out. MultilineOption lets ^ match at each line and not just at the start
    // of the output.
    static const QRegularExpression timeLine("^(\\d+):(\\d+):(\\d+),(\\d+) -->.*\\n(.*\\S)",
                                             QRegularExpression::MultilineOption);
    for (auto match = timeLine.globalMatch(output); match.hasNext();) {
        const auto m = match.next();
        // For example 00:01:02,500 gives 0 * 3600 + 1 * 60 + 2 + 0.5 = 62.5.
        times.push_back(m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt() +
                        m.captured(4).toInt() / 1000.0);
    }
    return times;
}

}

TEST(SubtitleCorpusMarkup, SamiAndAssFilesLoadAsFfmpegReadsThem)
{
    if (!QDir(corpus).exists())
        GTEST_SKIP() << "no corpus at " << corpus.toStdString();
    for (const CorpusFile &file : files) {
        const QString path = corpus + "/" + file.path;
        SCOPED_TRACE(file.path);
        const QUrl url = QUrl::fromLocalFile(path);
        std::unique_ptr<ZSubtitleParser> parser;
        // The comparison is case-sensitive: a name ending in ".SMI" would go to the SSA parser.
        if (path.endsWith(".smi"))
            parser = std::make_unique<ZSubtitleParser_SMI>(url);
        else
            parser = std::make_unique<ZSubtitleParser_SSA>(url);
        ZError error;
        const std::optional<ZSubtitleList> tracks =
            parser->parseWithOptions({{ZSubtitleOptionStringEncoding, file.encoding}}, &error);
        ASSERT_TRUE(tracks);
        // ASSERT leaves the whole test, so the files after a failing one are not looked at.
        ASSERT_EQ(tracks->size(), file.tracks);
        // ffmpeg gives one list for the file, so the cues of all tracks are pooled for the search.
        // Order is checked within each track before that, as the pooled list need not be sorted.
        std::vector<ZSubtitleItemPtr> items;
        for (const ZSubtitlePtr &track : *tracks) {
            ASSERT_FALSE(track->isEmpty());
            const std::vector<ZSubtitleItemPtr> trackItems = track->items();
            for (size_t i = 1; i < trackItems.size(); ++i)
                EXPECT_LE(trackItems[i - 1]->beginTime(), trackItems[i]->beginTime());
            items.insert(items.end(), trackItems.begin(), trackItems.end());
        }
        for (const ZSubtitleItemPtr &item : items) {
            EXPECT_GE(item->endTime(), item->beginTime());
            // A decoder puts U+FFFD where bytes do not fit the encoding, so one in a cue shows
            // that the text was read with the wrong one.
            EXPECT_FALSE(item->string()->string().contains(QChar::ReplacementCharacter));
        }
        if (!file.ffmpegEncoding)
            continue;
        // The check goes one way: each time from ffmpeg must be found, while further cues in the
        // tracks pass.
        for (double time : ffmpegBeginTimes(path, file.ffmpegEncoding)) {
            // SRT times are whole milliseconds, so a time rounded by ffmpeg may differ a little; 2
            // ms allows for that.
            const bool found = std::any_of(items.begin(), items.end(), [&](const ZSubtitleItemPtr &item) {
                return std::abs(item->beginTime() - time) < 0.002;
            });
            EXPECT_TRUE(found) << "ffmpeg begins a cue at " << time;
        }
    }
}
