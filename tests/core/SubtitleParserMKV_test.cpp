// Subtitle tracks embedded in Matroska files that ffmpeg writes: the tracks
// come back named and typed at once, a background read fills their cues as
// ffmpeg extracts them, and damaged files end the read without a crash.
#include "Platform/NotificationCenter.h"
#include "Subtitle/ZSubtitleParser_MKV.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <mutex>

namespace {

// The macro must be a string literal to be joined with the path. Only CorpusFilesLoad needs this
// folder; the other tests make their own files.
const QString corpus = QStringLiteral(ZELVIK_SOURCE_DIR "/../shared/corpus/matroska");

// Writes a source file for ffmpeg into the folder; its path.
QString sourceFile(const QTemporaryDir &folder, const QString &name, const QByteArray &bytes)
{
    // The file closes as it goes out of scope, which flushes the bytes before the caller hands the
    // path to ffmpeg.
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

// A fixture made once for all test processes: make writes it at the part
// path it is given (a name of this process's own, as other processes may
// make it at the same time), its sources in the folder given. A file
// another process put in place first stays.
QString sharedFixture(const QString &name, const std::function<void(const QTemporaryDir &, const QString &)> &make)
{
    const QString file = TestSupport::fixtureFolder() + "/" + name;
    // A file that exists is used as it is, whatever it holds. After a change to one of the make
    // functions the old fixture must be deleted or the name changed, or the tests go on with the
    // old content.
    if (QFile::exists(file))
        return file;
    QTemporaryDir sources;
    // For example "x.mkv" made by process 4711 becomes "x.mkv.4711.part.mkv". The suffix is
    // repeated at the end because ffmpeg chooses the container by it when no -f is given.
    const QString part =
        QStringLiteral("%1.%2.part.%3").arg(file).arg(QCoreApplication::applicationPid()).arg(QFileInfo(name).suffix());
    make(sources, part);
    // QFile::rename does not overwrite, so it fails when another process was first, and this
    // process drops its own copy. It also fails when make wrote nothing; the path returned then
    // names no file.
    if (!QFile::rename(part, file))
        QFile::remove(part);
    return file;
}

// A 12-second movie with an English SubRip track and a Korean ASS track.
QString twoLanguageMovie()
{
    return sharedFixture("subtitles-two-languages.mkv", [](const QTemporaryDir &sources, const QString &part) {
        // The first cue has two lines, the second is markup throughout, and the third begins at
        // 61.5 s, past the first minute.
        const QString srt = sourceFile(
            sources, "subtitles-en.srt",
            "1\n00:00:01,000 --> 00:00:03,500\nHello\nthere\n\n2\n00:00:04,250 --> 00:00:06,000\n<i>Second</i>\n\n"
            "3\n00:01:01,500 --> 00:01:03,500\nLate\n");
        // ASS colours are written alpha, blue, green, red: &H0000FFFF is red 255, green 255, blue
        // 0, a yellow, and &HFF0000& is pure blue. Two characters stand before {\i1}, so italic
        // begins at index 2. The first test below relies on these values.
        const QString ass = sourceFile(sources, "subtitles-ko.ass",
                                       "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
                                       "Format: Name, Fontname, Fontsize, PrimaryColour, Bold, Italic\n"
                                       "Style: Default,Arial,20,&H0000FFFF,1,0\n\n[Events]\n"
                                       "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                                       "Dialogue: 0,0:00:02.00,0:00:05.00,Default,,0,0,0,,안녕{\\i1}하세요\n"
                                       "Dialogue: 0,0:00:07.00,0:00:08.50,Default,,0,0,0,,{\\c&HFF0000&}파랑\n");
        // The video runs 64 s to cover the cue that ends at 63.5 s. The order of the -map options
        // makes English subtitle track 0 and Korean track 1, and copying the streams keeps one as
        // SubRip and the other as ASS.
        EXPECT_TRUE(TestSupport::runProgram(
            "ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "color=c=gray:s=64x48:r=5:d=64", "-i", srt, "-i", ass,
                       "-map", "0", "-map", "1", "-map", "2", "-c:v", "mpeg4", "-c:s", "copy", "-metadata:s:s:0",
                       "language=eng", "-metadata:s:s:0", "title=English", "-metadata:s:s:1", "language=kor",
                       "-metadata:s:s:1", "title=Korean", part}));
    });
}

// A SubRip track that ffmpeg writes with the file's CR LF kept in its
// blocks, with no name and, its "und" Language element made a Void element
// of the same size, no language: Matroska's default, English, holds.
QString unnamedCrLfTrack()
{
    return sharedFixture("subtitles-unnamed-crlf.mks", [](const QTemporaryDir &sources, const QString &part) {
        const QString srt = sourceFile(
            sources, "crlf.srt",
            "1\r\n00:00:01,000 --> 00:00:02,000\r\nHello\r\nWorld\r\n\r\n2\r\n00:00:03,000 --> 00:00:04,500\r\nBye\r\n");
        const QString written = sources.filePath("written.mks");
        // Written to a file in the sources folder first, because its bytes are changed before they
        // go to the part path.
        EXPECT_TRUE(TestSupport::runProgram(
            "ffmpeg", {"-v", "error", "-y", "-i", srt, "-c:s", "text", "-f", "matroska", written}));
        QFile mkv(written);
        EXPECT_TRUE(mkv.open(QIODevice::ReadOnly));
        QByteArray bytes = mkv.readAll();
        // The bytes 22 B5 9C are the ID of Matroska's Language element; the first place they occur
        // is taken.
        const qsizetype language = bytes.indexOf("\x22\xb5\x9c");
        // ASSERT is allowed here as the lambda returns nothing. It leaves only the lambda: no part
        // file is written then, and the rename in sharedFixture fails.
        ASSERT_GE(language, 0);
        ASSERT_LT(language + 3, bytes.size());
        // Three ID bytes and one size byte, then the value. The mask takes off the bit that marks
        // a one-byte size: for "und" 0x83 gives 3, so the length is 7.
        const int length = 4 + (quint8(bytes[language + 3]) & 0x7f);  // a one-byte size
        QByteArray voidElement(length, '\0');
        // A Void element is the ID 0xEC, its size and bytes that are ignored. For a length of 7
        // the size byte is 0x80 | 5 = 0x85, and 1 + 1 + 5 bytes fill the old place exactly, so the
        // sizes of the elements around it still hold.
        voidElement[0] = char(0xec);
        voidElement[1] = char(0x80 | (length - 2));
        bytes.replace(language, length, voidElement);
        QFile out(part);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    });
}

// Times are in seconds, as beginTime() and endTime() give them.
struct Cue {
    double begin;
    double end;
    QString text;
};

// A tag that the stream does not have is an empty string.
struct StreamTags {
    QString language;
    QString title;
};

// ffprobe's language and title of each subtitle track.
std::vector<StreamTags> ffprobeSubtitleTags(const QString &file)
{
    QString output;
    EXPECT_TRUE(TestSupport::runProgram("ffprobe", {"-v", "error", "-select_streams", "s", "-show_entries",
                                                    "stream_tags=language,title", "-of", "json", file},
                                        &output));
    std::vector<StreamTags> tags;
    // The streams come in the order of the file, so the index of an entry is the index of the
    // subtitle track.
    for (const QJsonValue &stream : QJsonDocument::fromJson(output.toUtf8())["streams"].toArray()) {
        const QJsonObject tagObject = stream["tags"].toObject();
        tags.push_back({tagObject["language"].toString(), tagObject["title"].toString()});
    }
    return tags;
}

// ffmpeg's extraction of one subtitle track.
std::vector<Cue> ffmpegCues(const QString &movie, int track)
{
    // "0:s:1" counts the subtitle streams alone, from 0, so a video stream before them does not
    // shift the track number.
    QString output;
    EXPECT_TRUE(TestSupport::runProgram(
        "ffmpeg", {"-v", "error", "-i", movie, "-map", QString("0:s:%1").arg(track), "-f", "srt", "-"}, &output));
    std::vector<Cue> cues;
    // Groups 1 to 4 are the begin, 5 to 8 the end and 9 the text. The text takes lines with at
    // least one character, so it stops at the blank line between cues; it may be empty.
    static const QRegularExpression cue("(\\d+):(\\d+):(\\d+),(\\d+) --> (\\d+):(\\d+):(\\d+),(\\d+)\\n((?:.+\\n?)*)");
    for (auto match = cue.globalMatch(output); match.hasNext();) {
        const auto m = match.next();
        // Takes the first of four groups in a row: 1 for the begin and 5 for the end. 00:01:01,500
        // gives 61.5.
        const auto seconds = [&](int first) {
            return m.captured(first).toInt() * 3600 + m.captured(first + 1).toInt() * 60 + m.captured(first + 2).toInt() +
                   m.captured(first + 3).toInt() / 1000.0;
        };
        QString text = m.captured(9).trimmed();
        // Markup and ASS override blocks aside, as the track holds it.
        text.remove(QRegularExpression("<[^>]*>|\\{[^}]*\\}")).replace("\r\n", "\n");
        cues.push_back({seconds(1), seconds(5), text});
    }
    return cues;
}

// Counts the loading notifications of one parser.
class LoadingObserver {
public:
    // Registers for this one parser, so two observers can tell two reads apart. It has to exist
    // before parseWithOptions, as WillLoad is sent before that call returns.
    explicit LoadingObserver(const void *parser)
    {
        NotificationCenter &center = NotificationCenter::defaultCenter();
        _will = ObserverRegistration(center, center.addObserver(ZSubtitleTrackWillLoadNotification, parser,
                                                                [this](const Notification &) { count(&_willLoad); }));
        _loading = ObserverRegistration(center, center.addObserver(ZSubtitleTrackIsLoadingNotification, parser,
                                                                   [this](const Notification &n) {
                                                                       EXPECT_TRUE(n.userInfo.contains("progress"));
                                                                       count(&_isLoading);
                                                                   }));
        _did = ObserverRegistration(center, center.addObserver(ZSubtitleTrackDidLoadNotification, parser,
                                                               [this](const Notification &) { count(&_didLoad); }));
    }
    // The getters take the same lock as count(), so a test may poll them while the background read
    // is still sending notifications.
    int willLoad() { std::lock_guard lock(_mutex); return _willLoad; }
    int isLoading() { std::lock_guard lock(_mutex); return _isLoading; }
    int didLoad() { std::lock_guard lock(_mutex); return _didLoad; }

private:
    // Gets the counter by pointer, so one locked place serves all three notifications.
    void count(int *counter)
    {
        std::lock_guard lock(_mutex);
        ++*counter;
    }
    std::mutex _mutex;
    int _willLoad = 0;
    int _isLoading = 0;
    int _didLoad = 0;
    // Declared after the mutex and the counters. Members are destroyed in reverse order, so the
    // registrations go first, while what their callbacks use is still there.
    ObserverRegistration _will;
    ObserverRegistration _loading;
    ObserverRegistration _did;
};

}

// Compares both tracks with ffmpeg's own extraction, then checks the styling, which the SRT from
// ffmpegCues does not carry.
TEST(ZSubtitleParser_MKV, TracksOfAnFfmpegMovieAsFfmpegExtractsThem)
{
    const QString movie = twoLanguageMovie();
    ZSubtitleParser_MKV parser(QUrl::fromLocalFile(movie));
    LoadingObserver observer(&parser);
    // The tracks come back with name, type and language before their cues are complete; the cues
    // may be compared only after waitUntilLoaded.
    const std::optional<ZSubtitleList> tracks = parser.parseWithOptions({}, nullptr);
    ASSERT_TRUE(tracks);
    ASSERT_EQ(tracks->size(), 2u);
    EXPECT_EQ(observer.willLoad(), 1);
    const ZSubtitle &english = *tracks->at(0);
    const ZSubtitle &korean = *tracks->at(1);
    // Type, name and language come from the file, where ffmpeg put them. The trackName counts the
    // subtitle tracks from 1, leaving out the video.
    EXPECT_EQ(english.type(), "UTF8");
    EXPECT_EQ(english.name(), "English");
    EXPECT_EQ(english.language(), "eng");
    EXPECT_EQ(english.trackName(), "Subtitle Track 1");
    EXPECT_TRUE(english.isEmbedded());
    EXPECT_EQ(korean.type(), "ASS");
    EXPECT_EQ(korean.name(), "Korean");
    EXPECT_EQ(korean.language(), "kor");
    EXPECT_EQ(korean.trackName(), "Subtitle Track 2");

    // The limit is 30 s in milliseconds. DidLoad is looked at only after the wait, when the read
    // has ended.
    ASSERT_TRUE(parser.waitUntilLoaded(30000));
    EXPECT_EQ(observer.didLoad(), 1);
    EXPECT_GE(observer.isLoading(), 1);
    for (int t = 0; t < 2; ++t) {
        SCOPED_TRACE(t);
        const std::vector<Cue> expected = ffmpegCues(movie, t);
        const std::vector<ZSubtitleItemPtr> items = tracks->at(size_t(t))->items();
        // ASSERT, because the loop below uses one index for both lists.
        ASSERT_EQ(items.size(), expected.size());
        for (size_t i = 0; i < items.size(); ++i) {
            // 2 ms leaves room for the rounding to whole milliseconds in the SRT output.
            EXPECT_NEAR(items[i]->beginTime(), expected[i].begin, 0.002);
            EXPECT_NEAR(items[i]->endTime(), expected[i].end, 0.002);
            EXPECT_EQ(items[i]->string()->string(), expected[i].text);
        }
    }
    // The ASS track is styled by its own Default style.
    const ZAttributedString &first = *korean.itemAt(0)->string();
    // Yellow and bold come from the Default style and italic from the override inside the line.
    // The second cue's override replaces the style's yellow with blue.
    EXPECT_EQ(first.attributesAt(0).foregroundColor, QColor(255, 255, 0));
    EXPECT_TRUE(first.attributesAt(0).hasMarker(ZFontBoldAttributeName));
    EXPECT_TRUE(first.attributesAt(2).hasMarker(ZFontItalicAttributeName));
    EXPECT_EQ(korean.itemAt(1)->string()->attributesAt(0).foregroundColor, QColor(0, 0, 255));
    EXPECT_TRUE(english.itemAt(1)->string()->attributesAt(0).hasMarker(ZFontItalicAttributeName));
}

TEST(ZSubtitleParser_MKV, ATrackWithoutNameOrLanguageTakesTheDefaultsAndOneLineBreak)
{
    const QString file = unnamedCrLfTrack();
    ZSubtitleParser_MKV parser(QUrl::fromLocalFile(file));
    const std::optional<ZSubtitleList> tracks = parser.parseWithOptions({}, nullptr);
    ASSERT_TRUE(tracks);
    ASSERT_EQ(tracks->size(), 1u);
    const ZSubtitle &track = *tracks->front();
    const std::vector<StreamTags> tags = ffprobeSubtitleTags(file);
    // Both checks of the language are needed: the first holds the parser to ffprobe, the second
    // makes sure that the two do not merely agree on an empty string.
    ASSERT_EQ(tags.size(), 1u);
    EXPECT_EQ(track.language(), tags[0].language);
    EXPECT_EQ(track.language(), "eng");
    // With no name in the file the track is called "Subtitle Track", without a number as it is the
    // only one. UIName adds the language in brackets.
    EXPECT_EQ(track.name(), "Subtitle Track");
    EXPECT_EQ(track.UIName(), "Subtitle Track (eng)");
    ASSERT_TRUE(parser.waitUntilLoaded(30000));
    const std::vector<Cue> expected = ffmpegCues(file, 0);
    const std::vector<ZSubtitleItemPtr> items = track.items();
    ASSERT_EQ(items.size(), expected.size());
    ASSERT_EQ(items.size(), 2u);
    // The block holds CR LF between the words; the cue has a single line feed. ffmpegCues makes
    // the same change to its text, so this literal is the independent check.
    EXPECT_EQ(items[0]->string()->string(), "Hello\nWorld");
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_NEAR(items[i]->beginTime(), expected[i].begin, 0.002);
        EXPECT_NEAR(items[i]->endTime(), expected[i].end, 0.002);
        EXPECT_EQ(items[i]->string()->string(), expected[i].text);
    }
}

TEST(ZSubtitleParser_MKV, ClosingTheMovieEndsEveryReadOfTheFile)
{
    const QString movie = twoLanguageMovie();
    // Two reads of one file: both stop.
    ZSubtitleParser_MKV first(QUrl::fromLocalFile(movie));
    // A second parser of its own on the same file, with its own observer, shows that the stop
    // reaches more than one read.
    ZSubtitleParser_MKV second(QUrl::fromLocalFile(movie));
    LoadingObserver firstObserver(&first);
    LoadingObserver secondObserver(&second);
    // Takes for granted that a list came back; the size is what is asserted.
    ASSERT_EQ(first.parseWithOptions({}, nullptr)->size(), 2u);
    ASSERT_EQ(second.parseWithOptions({}, nullptr)->size(), 2u);
    // A static call that knows only the URL, as someone closing a movie does. It must find both
    // reads by it.
    ZSubtitleParser_MKV::quitThreadForSubtitleURL(QUrl::fromLocalFile(movie));
    EXPECT_TRUE(first.waitUntilLoaded(30000));
    EXPECT_TRUE(second.waitUntilLoaded(30000));
    // Exactly one DidLoad each, also when the read was over before the stop came. The cues are not
    // checked, as the stop may fall anywhere in the read.
    EXPECT_EQ(firstObserver.didLoad(), 1);
    EXPECT_EQ(secondObserver.didLoad(), 1);
}

// A subtitle file ffmpeg writes as a stream does (a Segment of unknown size,
// one cluster a cue) followed by 2 GiB of zeros, a hole in the file: after
// the last cluster the walk searches the zeros for the next element. A stop
// ends it there within a second, with the cues read before.
TEST(ZSubtitleParser_MKV, AStopEndsTheReadInsideGigabytesOfZeros)
{
    QTemporaryDir folder;
    // The cues lie 19 s apart, and with -live each gets a cluster of its own, which the wait for
    // two loading notifications counts on.
    const QString srt = sourceFile(folder, "cues.srt",
                                   "1\n00:00:01,000 --> 00:00:02,000\nHello\n\n"
                                   "2\n00:00:20,000 --> 00:00:21,000\nLater\n");
    const QString path = folder.filePath("zeros.mks");
    ASSERT_TRUE(TestSupport::runProgram(
        "ffmpeg", {"-v", "error", "-y", "-i", srt, "-c:s", "copy", "-live", "1", "-f", "matroska", path}));
    // 2 << 30 is 2147483648 bytes, one more than a 32-bit int can hold, hence the qint64. resize()
    // fills the added part with zeros without writing them one by one here.
    ASSERT_TRUE(QFile::resize(path, qint64(2) << 30));
    ZSubtitleParser_MKV parser(QUrl::fromLocalFile(path));
    LoadingObserver observer(&parser);
    const std::optional<ZSubtitleList> tracks = parser.parseWithOptions({}, nullptr);
    ASSERT_TRUE(tracks);
    ASSERT_EQ(tracks->size(), 1u);
    // Both clusters read: the walk is in the zeros.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return observer.isLoading() >= 2; }, 30000));
    // Started right before the stop, so the time spent on reading the clusters does not count.
    QElapsedTimer stopping;
    stopping.start();
    parser.quitThread();
    // The wait is far longer than the second allowed below, so a slow stop is reported with its
    // time and not just as a wait that ran out.
    ASSERT_TRUE(parser.waitUntilLoaded(60000));
    EXPECT_LT(stopping.elapsed(), 1000);
    EXPECT_EQ(observer.didLoad(), 1);
    // A stopped read keeps the cues it has already added to the track.
    EXPECT_EQ(tracks->front()->items().size(), 2u);
}

// Cuts or spoils a good movie at chosen places. Each case must return a list, end its read and
// send DidLoad at most once.
TEST(ZSubtitleParser_MKV, DamagedFilesEndTheReadWithWhatWasRead)
{
    const QString movie = twoLanguageMovie();
    QFile source(movie);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    QTemporaryDir folder;
    // didLoad: -1 when it depends on where the damage falls.
    struct Case { const char *name; QByteArray data; int didLoad; } cases[] = {
        {"empty.mkv", {}, 0},
        {"text.mkv", "not a Matroska file at all", 0},
        {"header-only.mkv", bytes.left(40), -1},
        {"truncated.mkv", bytes.left(bytes.size() / 2), 1},
        {"tracks-only.mkv", bytes.left(bytes.indexOf("\x1f\x43\xb6\x75")), 1},  // ends before the first cluster
        {"random-after-header.mkv", bytes.left(60), -1},
        // ends inside the ASS track's styles: reading them throws
        {"cut-in-track-styles.mkv", bytes.left(bytes.indexOf("[V4+ Styles]") + 20), 1},
    };
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. The unsigned
    // arithmetic wraps at 32 bits by definition.
    uint32_t state = 12345;
    // Refers to "random-after-header.mkv" by its place, so a case added before it changes this
    // index. The 60 bytes it begins with stay, and random ones follow up to 200000.
    QByteArray &random = cases[5].data;
    while (random.size() < 200000) {
        state = state * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after few steps.
        random.append(char(state >> 24));
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.data);
        // Closed before parsing, so that the parser finds all the bytes in the file.
        file.close();
        ZSubtitleParser_MKV parser(QUrl::fromLocalFile(path));
        LoadingObserver observer(&parser);
        const std::optional<ZSubtitleList> tracks = parser.parseWithOptions({}, nullptr);
        ASSERT_TRUE(tracks);
        // WillLoad is sent even for a file that turns out to be empty or no Matroska at all.
        EXPECT_EQ(observer.willLoad(), 1);
        // Opened files are closed, with DidLoad, whether or not a read goes on.
        EXPECT_TRUE(parser.waitUntilLoaded(30000));
        // Empty and plain text files expect 0: nothing was opened, yet waitUntilLoaded still
        // returns true. For -1 only the upper limit below holds.
        if (c.didLoad >= 0) {
            EXPECT_EQ(observer.didLoad(), c.didLoad);
        }
        EXPECT_LE(observer.didLoad(), 1);
    }
    ZSubtitleParser_MKV missing(QUrl::fromLocalFile(folder.filePath("missing.mkv")));
    // A file that does not exist gives an empty list, not a missing one; the arrow relies on that.
    EXPECT_TRUE(missing.parseWithOptions({}, nullptr)->empty());
}

// Runs files of other origin through the same checks, with ffprobe and ffmpeg giving the expected
// tracks and times.
TEST(ZSubtitleParser_MKV, CorpusFilesLoad)
{
    if (!QDir(corpus).exists())
        GTEST_SKIP() << "no corpus at " << corpus.toStdString();
    for (const QString &name : QDir(corpus).entryList({"*.mkv", "*.mks"}, QDir::Files)) {
        SCOPED_TRACE(name.toStdString());
        ZSubtitleParser_MKV parser(QUrl::fromLocalFile(corpus + "/" + name));
        LoadingObserver observer(&parser);
        const std::optional<ZSubtitleList> tracks = parser.parseWithOptions({}, nullptr);
        ASSERT_TRUE(tracks);
        EXPECT_TRUE(parser.waitUntilLoaded(30000));
        // These files are whole, so the read must end with exactly one DidLoad.
        EXPECT_EQ(observer.didLoad(), 1);
        QString output;
        // Prints one stream index a line. The lines that are not empty are the number of subtitle
        // tracks, and a file without any gives 0.
        TestSupport::runProgram("ffprobe", {"-v", "error", "-select_streams", "s", "-show_entries", "stream=index",
                                            "-of", "csv=p=0", corpus + "/" + name}, &output);
        EXPECT_EQ(tracks->size(), size_t(output.split('\n', Qt::SkipEmptyParts).size()));
        const std::vector<StreamTags> tags = ffprobeSubtitleTags(corpus + "/" + name);
        // ASSERT, since the loop below uses one index for both lists.
        ASSERT_EQ(tags.size(), tracks->size());
        for (size_t t = 0; t < tracks->size(); ++t) {
            const ZSubtitle &track = *tracks->at(t);
            SCOPED_TRACE(t);
            // A track without a name is named by its place.
            EXPECT_EQ(track.name(), tags[t].title.isEmpty() ? track.trackName() : tags[t].title);
            EXPECT_EQ(track.language(), tags[t].language);
            const std::vector<ZSubtitleItemPtr> items = track.items();
            for (size_t i = 1; i < items.size(); ++i)
                EXPECT_LE(items[i - 1]->beginTime(), items[i]->beginTime());
            const std::vector<Cue> expected = ffmpegCues(corpus + "/" + name, int(t));
            // The numbers of cues must be equal, so a cue too many fails here as well. Only the
            // times are compared after that, not the texts.
            ASSERT_EQ(items.size(), expected.size());
            for (size_t i = 0; i < items.size(); ++i) {
                EXPECT_NEAR(items[i]->beginTime(), expected[i].begin, 0.002);
                EXPECT_NEAR(items[i]->endTime(), expected[i].end, 0.002);
            }
        }
    }
}
