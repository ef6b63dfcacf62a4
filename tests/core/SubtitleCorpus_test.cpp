// The text subtitle files of the shared corpus, written by others: each
// loads with its encoding or is refused, and the cue times agree with
// ffmpeg's reading of the same file.
#include "Shared/TextEncodings.h"
#include "Subtitle/ZSubtitleParser_TXT.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Joined at compile time from the macro, which must be a string literal. Without this folder the
// tests below skip themselves.
const QString corpus = QStringLiteral(ZELVIK_SOURCE_DIR "/../shared/corpus/subtitles");

// The encoding goes to the parser and iconvName to iconv, so both must describe the same file.
// With ffmpegAgrees false the cues are still checked for order and characters, but not against
// ffmpeg.
struct CorpusFile {
    const char *path;
    int encoding;
    const char *iconvName;
    bool loads;  // false: refused with no cue
    bool ffmpegAgrees;
};

// The frame rate of the movie the files are loaded beside, as the
// controller passes it; a MicroDVD file's own rate line counts instead.
constexpr float movieFps = 25;

const CorpusFile files[] = {
    {"srt/s01-cp949.srt", TextEncodings::DOSKorean, "CP949", true, true},
    {"srt/Salvage.SRT", 0x506, "CP1256", true, true},
    {"srt/s03-ascii-bom-cr.srt", TextEncodings::UTF8, "UTF-8", true, true},
    {"srt/Children.of.Men.2006.DVD5.720p.HDDVD.x264-REVEiLLE.srt", 0x500, "CP1252", true, true},
    {"srt/Jack_the_Giant_Slayer.srt", TextEncodings::UTF8, "UTF-8", false, false},
    {"microdvd/Gangs-of-New-York-DVD-Deadman-2.sub", TextEncodings::UTF8, "UTF-8", true, true},
    {"microdvd/Freaks_-_Freaks,_la_monstrueuse_parade_(Tod_Browning_-_1932).sub", 0x500, "CP1252", true, true},
    // ffmpeg moves every cue by the first one's negative frames.
    {"microdvd/20140115-194321_invalidSub", 0x500, "CP1252", true, false},
    {"microdvd/MicroDvd-fpsGiven.sub", TextEncodings::UTF8, "UTF-8", true, true},
    {"mpl2/MPL2SubtitleFormatFile.txt", 0x501, "CP1250", true, true},
    {"mpl2/mpl.mpl", TextEncodings::UTF8, "UTF-8", true, true},
    {"tmplayer/TMPlayerSubtitleFormatFile.txt", 0x501, "CP1250", true, true},
    {"tmplayer/tmp.tmp", TextEncodings::UTF8, "UTF-8", true, true},
};

// The begin times ffmpeg reads from the file (converted to UTF-8 first).
std::vector<double> ffmpegBeginTimes(const QString &path, const char *iconvName, const QString &folder)
{
    // The copy keeps the file's name, and with it the extension ffmpeg may use to tell the format.
    const QString utf8 = folder + "/" + QFileInfo(path).fileName();
    // The quotes let names with parentheses and commas through the shell; a corpus name must hold
    // no single quote. The arg() with three strings fills all places in one pass, so a "%2" inside
    // a path would not be replaced.
    EXPECT_TRUE(TestSupport::runProgram(
        "sh", {"-c", QString("iconv -f %1 -t UTF-8 '%2' > '%3'").arg(iconvName, path, utf8)}));
    QString output;
    // ffmpeg takes the movie's rate for MicroDVD files without one of their own.
    QStringList arguments{"-v", "error", "-i", utf8, "-f", "srt", "-"};
    // An option for the input has to stand before its -i, so the rate is put in front of the list
    // and not at its end.
    if (path.contains("/microdvd/"))
        arguments = QStringList{"-subfps", QString::number(movieFps)} + arguments;
    EXPECT_TRUE(TestSupport::runProgram("ffmpeg", arguments, &output));
    std::vector<double> times;
    // Only the line with the times is matched, so a cue without text counts here too.
    static const QRegularExpression timeLine("^(\\d+):(\\d+):(\\d+),(\\d+) -->", QRegularExpression::MultilineOption);
    for (auto match = timeLine.globalMatch(output); match.hasNext();) {
        const auto m = match.next();
        // For example 01:00:02,250 gives 3600 + 0 + 2 + 0.25 = 3602.25 seconds.
        times.push_back(m.captured(1).toInt() * 3600 + m.captured(2).toInt() * 60 + m.captured(3).toInt() +
                        m.captured(4).toInt() / 1000.0);
    }
    return times;
}

}

TEST(SubtitleCorpus, TextFilesLoadOrAreRefused)
{
    if (!QDir(corpus).exists())
        GTEST_SKIP() << "no corpus at " << corpus.toStdString();
    // Holds the UTF-8 copies made for ffmpeg, and removes them when the test ends.
    QTemporaryDir folder;
    for (const CorpusFile &file : files) {
        const QString path = corpus + "/" + file.path;
        SCOPED_TRACE(file.path);
        ZSubtitleParser_TXT parser(QUrl::fromLocalFile(path));
        // The movie's rate is passed for each format, so one set of options serves the whole
        // table.
        const QVariantMap options{{ZSubtitleOptionStringEncoding, file.encoding}, {ZSubtitleOptionMovieFps, movieFps}};
        ZError error;
        const std::optional<ZSubtitleList> tracks = parser.parseWithOptions(options, &error);
        if (!file.loads) {
            // A refusal may come as no value or as an empty list; both count. The checks below
            // need a track, so the loop goes on to the next file.
            EXPECT_TRUE(!tracks || tracks->empty());
            continue;
        }
        ASSERT_TRUE(tracks);
        // ASSERT guards the front() below, which needs a list that is not empty.
        ASSERT_EQ(tracks->size(), 1u);
        const ZSubtitle &track = *tracks->front();
        ASSERT_FALSE(track.isEmpty());
        const std::vector<ZSubtitleItemPtr> items = track.items();
        // Starts at 1 to compare each cue with the one before. Equal begin times are allowed.
        for (size_t i = 1; i < items.size(); ++i)
            EXPECT_LE(items[i - 1]->beginTime(), items[i]->beginTime());
        for (const ZSubtitleItemPtr &item : items) {
            EXPECT_GE(item->endTime(), item->beginTime());
            // U+FFFD in a cue would mean that bytes did not fit the encoding of the row.
            EXPECT_FALSE(item->string()->string().contains(QChar::ReplacementCharacter));
        }
        if (!file.ffmpegAgrees)
            continue;
        // Each begin time from ffmpeg needs a cue within 2 ms; cues that ffmpeg does not have pass
        // unnoticed.
        for (double time : ffmpegBeginTimes(path, file.iconvName, folder.path())) {
            const bool found = std::any_of(items.begin(), items.end(), [&](const ZSubtitleItemPtr &item) {
                return std::abs(item->beginTime() - time) < 0.002;
            });
            EXPECT_TRUE(found) << "ffmpeg begins a cue at " << time;
        }
    }
}

// Compares the whole decoded text with iconv's, so that a wrong character shows even where the cue
// times would still agree.
TEST(SubtitleCorpus, KoreanFileDecodesAsIconvDoes)
{
    const QString path = corpus + "/srt/s01-cp949.srt";
    // Looks for the file itself and not just the folder, since this test needs that one file.
    if (!QFile::exists(path))
        GTEST_SKIP() << "no corpus file " << path.toStdString();
    QTemporaryDir folder;
    const QString utf8 = folder.filePath("s01.srt");
    ASSERT_TRUE(TestSupport::runProgram("sh", {"-c", QString("iconv -f CP949 -t UTF-8 '%1' > '%2'").arg(path, utf8)}));
    QFile converted(utf8);
    // Opened without the Text flag, so CR LF stays as it is in the file and the comparison covers
    // line ends as well.
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    ZSubtitleParser parser(QUrl::fromLocalFile(path));
    EXPECT_EQ(parser.stringWithEncoding(TextEncodings::DOSKorean, nullptr), QString::fromUtf8(converted.readAll()));
}
