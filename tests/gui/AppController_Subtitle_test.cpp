// Loading subtitle files for the open movie through the controller: the
// files beside a recording, the encodings tried, the errors and alerts.
#include "ControllerTestFixture.h"

#include "Platform/FileSystemName.h"
#include "Shared/TextEncodings.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"
#include "VobSubWriter.h"
#include "support/OutsideNames.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace {

const QString subRipText = "1\n00:00:00,500 --> 00:00:01,000\nFirst cue\n\n"
                           "2\n00:00:01,200 --> 00:00:01,800\n<i>Second</i> cue\n";

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A SubRip file as ffmpeg writes it, from the text given. Tests write these
// before a movie opens: no process starts while the engine's threads run.
QString ffmpegSubRip(const QString &folder, const QString &name, const QString &text = subRipText)
{
    const QString source = folder + "/source-" + name;
    writeFile(source, text.toUtf8());
    const QString path = folder + "/" + name;
    EXPECT_TRUE(TestSupport::runProgram("ffmpeg", {"-v", "error", "-y", "-i", source, "-c:s", "srt", path}));
    QFile::remove(source);
    return path;
}

QList<QUrl> urls(const QStringList &paths)
{
    QList<QUrl> list;
    for (const QString &path : paths)
        list << QUrl::fromLocalFile(path);
    return list;
}

}

class SubtitleLoadingTest : public ControllerTest {
protected:
    // A clip and its folder; the controller's playlist holds the clip.
    QString openClipInFolder(const QStringList &subtitleNames = {})
    {
        const QString movie = folder.filePath("inf0_subs_083000_0001_key.avi");
        EXPECT_TRUE(QFile::copy(clip("subs", 2), movie));
        for (const QString &name : subtitleNames)
            ffmpegSubRip(folder.path(), name);
        setDisplayPlaylist({movie});
        EXPECT_TRUE(controller->openCurrentPlaylistItem());
        return movie;
    }
    int trackCount() const { return controller->subtitles() ? int(controller->subtitles()->size()) : -1; }

    QTemporaryDir folder;
};

TEST_F(SubtitleLoadingTest, ARecordingOpensWithTheSubRipFileBesideIt)
{
    openClipInFolder({"inf0_subs_083000_0001_key.srt"});
    ASSERT_EQ(trackCount(), 1);
    const ZSubtitle &track = *controller->subtitles()->front();
    EXPECT_EQ(track.type(), "SRT");
    EXPECT_EQ(track.name(), "SubRip");
    EXPECT_TRUE(track.isEnabled());
    ASSERT_EQ(track.itemCount(), 2);
    EXPECT_EQ(track.itemAt(0)->string()->string(), "First cue");
    EXPECT_FLOAT_EQ(track.itemAt(1)->beginTime(), 1.2f);
    EXPECT_FLOAT_EQ(track.itemAt(1)->endTime(), 1.8f);
    EXPECT_EQ(messages.last(), "inf0_subs_083000_0001_key.avi (FFmpeg, SubRip)");
    EXPECT_TRUE(alerts.isEmpty());

    // Closing forgets the tracks and remembers which one was on, and clears
    // the message line: a message without text is neither shown nor logged.
    controller->closeMovie();
    EXPECT_EQ(controller->subtitles(), std::nullopt);
    EXPECT_FALSE(window.movieView()->isMessageShown());
    EXPECT_FALSE(messages.contains(QString())) << messages.join('|').toStdString();
}

// Each kind of subtitle file is read whatever the bytes of its name: text
// formats, a Matroska file (read by its own file callback) and a VobSub set
// (its index and packet file found by the base name's bytes).
TEST_F(SubtitleLoadingTest, SubtitleFilesOfEachKindNamedInAnyBytesAreRead)
{
    const QString subRip = ffmpegSubRip(folder.path(), "cues.srt");
    const QString ass = folder.filePath("cues.ass");
    const QString mks = folder.filePath("cues.mks");
    ASSERT_TRUE(TestSupport::runProgram("ffmpeg", {"-v", "error", "-y", "-i", subRip, ass}));
    ASSERT_TRUE(
        TestSupport::runProgram("ffmpeg", {"-v", "error", "-y", "-i", subRip, "-c:s", "srt", "-f", "matroska", mks}));
    VobSubWriter::Set set;
    set.palette[1] = 0xffffff;
    set.languages = {"en"};
    VobSubWriter::Event event;
    event.startMs = 200;
    event.durationMs = 500;
    event.picture = VobSubWriter::glyphPicture(120, 24, 1);
    set.events.push_back(std::move(event));
    openClipInFolder();
    TestSupport::OutsideNamesFolder named;
    for (const TestSupport::OutsideName &name : TestSupport::outsideNames()) {
        SCOPED_TRACE(name.kind);
        const QString base = named.filePath(FileSystemName::decode(name.bytes));
        ASSERT_TRUE(VobSubWriter::writeSet(set, FileSystemName::encode(base).toStdString()));
        const struct {
            QString source;
            const char *extension;
            const char *type;
        } kinds[] = {{subRip, ".srt", "SRT"}, {ass, ".ass", "SSA"}, {mks, ".mks", "UTF8"}, {{}, ".sub", "VOBSUB"}};
        for (const auto &kind : kinds) {
            SCOPED_TRACE(kind.extension);
            const QString path = base + QLatin1String(kind.extension);
            if (!kind.source.isEmpty()) {
                ASSERT_TRUE(TestSupport::copyFileTo(kind.source, path));
            }
            ZError error;
            const auto tracks = controller->subtitleFromURL(QUrl::fromLocalFile(path), -1, &error);
            ASSERT_TRUE(tracks) << error.description.toStdString();
            ASSERT_EQ(tracks->size(), 1u);
            const ZSubtitlePtr track = tracks->front();
            EXPECT_EQ(track->type(), kind.type);
            EXPECT_TRUE(TestSupport::waitUntil([&] { return track->itemCount() > 0; }));
        }
    }
}

TEST_F(SubtitleLoadingTest, SeveralFilesBesideTheRecordingAreNumbered)
{
    openClipInFolder({"inf0_subs_083000_0001_key.en.srt", "inf0_subs_083000_0001_key.ko.srt"});
    ASSERT_EQ(trackCount(), 2);
    EXPECT_EQ(controller->subtitles()->at(0)->trackName(), "External Subtitle 1");
    EXPECT_EQ(controller->subtitles()->at(1)->trackName(), "External Subtitle 2");
    EXPECT_TRUE(controller->subtitles()->at(0)->isEnabled());
    EXPECT_FALSE(controller->subtitles()->at(1)->isEnabled());
}

TEST_F(SubtitleLoadingTest, WithoutSubtitlesEnabledNothingLoads)
{
    UserDefaults::standard().setObject(false, ZKey::SubtitleEnable);
    openClipInFolder({"inf0_subs_083000_0001_key.srt"});
    EXPECT_EQ(controller->subtitles(), std::nullopt);
    EXPECT_EQ(messages.last(), "inf0_subs_083000_0001_key.avi (FFmpeg)");
}

TEST_F(SubtitleLoadingTest, ErrorCodesOfOneFile)
{
    const QString garbage = folder.filePath("page.srt");
    writeFile(garbage, "<html><body>403 Forbidden</body></html>\n");
    const QString other = ffmpegSubRip(folder.path(), "cues.srt");
    writeFile(folder.filePath("cues.xyz"), subRipText.toUtf8());
    EXPECT_TRUE(TestSupport::runProgram("ffmpeg", {"-v", "error", "-y", "-i", other, folder.filePath("cues.ass")}));
    writeFile(folder.filePath("cues.smi"), "<SAMI><BODY><SYNC Start=500><P Class=ENCC>First cue\n"
                                           "<SYNC Start=1000><P Class=ENCC>&nbsp;</BODY></SAMI>\n");
    // Each line overlapping all the others: joining them would make every
    // cue hold copies of all those begun before it.
    QByteArray overlapping = "[Script Info]\n[V4+ Styles]\nFormat: Name\nStyle: Default\n[Events]\n"
                             "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    for (int i = 0; i < 5000; ++i)
        overlapping += QString::asprintf("Dialogue: 0,0:%02d:%02d.%02d,9:00:00.00,Default,,0,0,0,,Line %d\n",
                                         i / 6000, i / 100 % 60, i % 100, i).toLatin1();
    writeFile(folder.filePath("overlapping.ass"), overlapping);
    openClipInFolder();
    struct Case { QUrl url; int code; } cases[] = {
        {QUrl("http://example.invalid/a.srt"), 0},
        {QUrl::fromLocalFile(folder.filePath("cues.xyz")), 1},
        {QUrl::fromLocalFile(folder.filePath("missing.ass")), 2},
        {QUrl::fromLocalFile(garbage), 2},
        {QUrl::fromLocalFile(folder.filePath("missing.srt")), 2},
        {QUrl::fromLocalFile(folder.filePath("overlapping.ass")), 3},
    };
    for (const Case &c : cases) {
        ZError error;
        EXPECT_FALSE(controller->subtitleFromURL(c.url, -1, &error)) << c.url.toString().toStdString();
        EXPECT_EQ(error.code, c.code) << c.url.toString().toStdString();
        EXPECT_EQ(error.domain, "Zelvik");
    }
    ZError error;
    EXPECT_EQ(controller->subtitleFromURL(QUrl(), -1, &error), std::nullopt);
    const auto tracks = controller->subtitleFromURL(QUrl::fromLocalFile(other), -1, &error);
    ASSERT_TRUE(tracks);
    EXPECT_EQ(tracks->size(), 1u);
    // SSA/ASS and SAMI files go to their parsers.
    for (const auto &[name, type] : {std::pair{"cues.ass", "SSA"}, {"cues.smi", "SMI"}}) {
        const auto loaded = controller->subtitleFromURL(QUrl::fromLocalFile(folder.filePath(name)), -1, &error);
        ASSERT_TRUE(loaded) << name;
        ASSERT_EQ(loaded->size(), 1u) << name;
        EXPECT_EQ(loaded->front()->type(), type);
        EXPECT_EQ(loaded->front()->itemAt(0)->string()->string(), "First cue");
    }
}

TEST_F(SubtitleLoadingTest, OneMissingFileAmongOthersIsNoFailure)
{
    const QString good = ffmpegSubRip(folder.path(), "good.srt");
    openClipInFolder();
    EXPECT_TRUE(controller->openSubtitles(urls({folder.filePath("missing.srt"), good}), -1));
    EXPECT_EQ(trackCount(), 1);
    EXPECT_EQ(controller->playlist().currentItem()->subtitleURLs().size(), 2);
    EXPECT_EQ(messages.last(), "SubRip");
    // An alert runs modally inside the call, so it would be collected by now.
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(SubtitleLoadingTest, UnreadableFilesGiveTheCannotOpenFileAlertWithTheirNames)
{
    openClipInFolder({"inf0_subs_083000_0001_key.srt"});
    const QString garbage = folder.filePath("broken.srt");
    writeFile(garbage, "<html>403</html>");
    EXPECT_FALSE(controller->openSubtitles(urls({garbage, folder.filePath("gone.srt")}), -1));
    ASSERT_TRUE(waitFor([&] { return !alerts.isEmpty(); }));
    EXPECT_EQ(alerts.first(), "Cannot open file|broken.srt\ngone.srt\n");
    // The tracks stay as they were.
    EXPECT_EQ(trackCount(), 1);
}

TEST_F(SubtitleLoadingTest, TheSettingsEncodingIsRetriedAsUtf8AndUtf16ButAChosenOneIsNot)
{
    UserDefaults::standard().setObject(0x500, ZKey::SubtitleEncoding);
    openClipInFolder();
    // UTF-16 without a byte-order mark reads in Windows Latin 1 as text
    // with zero characters, which holds no cue.
    const QString utf16 = folder.filePath("wide.srt");
    QByteArray bytes;
    for (const QChar c : subRipText)
        bytes.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    writeFile(utf16, bytes);
    ASSERT_EQ(TextEncodings::decode(bytes, 0x500).value_or("").size(), subRipText.size() * 2);

    controller->playlist().currentItem()->setSubtitleURLs(urls({utf16}));
    controller->reopenSubtitles();
    ASSERT_EQ(trackCount(), 1);
    EXPECT_EQ(controller->subtitles()->front()->itemAt(0)->string()->string(), "First cue");

    messages.clear();
    controller->reopenSubtitleAction(0x500);
    EXPECT_EQ(messages.last(), "Cannot Read Subtitle: Reopen with other encodings");
    EXPECT_EQ(trackCount(), 1);
}

TEST_F(SubtitleLoadingTest, AddedTracksAreEnabledOnlyWhenThereWereNone)
{
    const QString first = ffmpegSubRip(folder.path(), "first.srt");
    const QString second = ffmpegSubRip(folder.path(), "second.srt");
    openClipInFolder();
    EXPECT_EQ(controller->subtitles(), std::nullopt);
    controller->addSubtitleFiles({first});
    ASSERT_EQ(trackCount(), 1);
    EXPECT_TRUE(controller->subtitles()->at(0)->isEnabled());
    controller->addSubtitleFiles({second});
    ASSERT_EQ(trackCount(), 2);
    EXPECT_TRUE(controller->subtitles()->at(0)->isEnabled());
    EXPECT_FALSE(controller->subtitles()->at(1)->isEnabled());
    EXPECT_EQ(controller->playlist().currentItem()->subtitleURLs().size(), 2);
}

TEST_F(SubtitleLoadingTest, DroppedFilesAreTakenOnlyWhenAllAreSubtitles)
{
    const QString subtitle = ffmpegSubRip(folder.path(), "dropped.srt");
    const QString movie = openClipInFolder();
    EXPECT_FALSE(controller->openSubtitleFiles({movie, subtitle}));
    EXPECT_EQ(controller->subtitles(), std::nullopt);
    EXPECT_TRUE(controller->openSubtitleFiles({subtitle}));
    EXPECT_EQ(trackCount(), 1);
    controller->closeMovie();
    EXPECT_FALSE(controller->openSubtitleFiles({subtitle}));
}

// Korean and Japanese SAMI text in CP949, read with the encoding setting as
// it comes: some of the text takes a script that no installed font has, and
// the render thread lays it out with the stand-in face of boxes.
TEST_F(SubtitleLoadingTest, TheRenderThreadDrawsCuesNoFontCovers)
{
    const QString corpusFile = QStringLiteral(ZELVIK_SOURCE_DIR "/../shared/corpus/subtitles/sami/cp949_01_Hanbange.smi");
    if (!QFile::exists(corpusFile))
        GTEST_SKIP() << "no corpus file " << corpusFile.toStdString();
    // The movie and, beside it by the same name, the corpus file (linked).
    const QString movie = folder.filePath("inf0_subs_083000_0001_key.avi");
    ASSERT_TRUE(QFile::copy(clip("subs", 2), movie));
    ASSERT_TRUE(QFile::link(corpusFile, folder.filePath("inf0_subs_083000_0001_key.smi")));
    setDisplayPlaylist({movie});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    ASSERT_EQ(trackCount(), 1);
    const ZSubtitle &track = *controller->subtitles()->front();
    ASSERT_GT(track.itemCount(), 10);
    // The thread makes the images of the first cues, ahead of the play
    // position.
    EXPECT_TRUE(waitFor([&] {
        for (int i = 0; i < 4; ++i)
            if (track.itemAt(i)->texImage().isNull())
                return false;
        return true;
    })) << track.itemAt(0)->string()->string().toStdString();
}
