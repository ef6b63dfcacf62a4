// Subtitles stored in the movie file itself, loaded when the movie opens: the
// tracks of a Matroska movie (read on in the background, and stopped when the
// movie closes) and the script of an AVI movie.
#include "ControllerTestFixture.h"

#include "Platform/NotificationCenter.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "Subtitle/ZSubtitle.h"
#include "support/AviScriptFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>

namespace {

QString dataURI(const QByteArray &text)
{
    return QStringLiteral("data:text/plain;base64,") + QString::fromLatin1(text.toBase64());
}

const QByteArray subRip = "1\n00:00:01,000 --> 00:00:03,000\nHello\n\n"
                          "2\n00:00:12,000 --> 00:00:14,000\nLater\n";
const QByteArray script = "[Script Info]\nScriptType: v4.00+\n\n[V4+ Styles]\n"
                          "Format: Name, Fontname, Fontsize, PrimaryColour, Bold, Italic\n"
                          "Style: Default,Arial,20,&H0000FFFF,1,0\n\n[Events]\n"
                          "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n"
                          "Dialogue: 0,0:00:02.00,0:00:05.00,Default,,0,0,0,,Annyeong\n";

// A 20-second movie with an English SubRip and a Korean ASS track, every
// picture a key picture, so that it is stored in many clusters.
const TestSupport::FfmpegFixture matroskaMovie(
    "embedded-subtitles.mkv",
    TestSupport::testSource("160x120", 25, 20) +
        QStringList{"-f", "srt", "-i", dataURI(subRip), "-f", "ass", "-i", dataURI(script), "-map", "0", "-map", "1",
                    "-map", "2", "-c:v", "mpeg4", "-g", "1", "-c:s", "copy", "-metadata:s:s:0", "language=eng",
                    "-metadata:s:s:1", "language=kor"});

const TestSupport::FfmpegFixture aviMovie("embedded-script.avi", TestSupport::testSource("160x120", 25, 2) +
                                                                      QStringList{"-c:v", "mpeg4"});

// Holds the background read of the subtitles after its first cluster until
// released, and records when the read has ended.
class HeldRead {
public:
    HeldRead()
    {
        NotificationCenter &center = NotificationCenter::defaultCenter();
        _loading = ObserverRegistration(center, center.addObserver(ZSubtitleTrackIsLoadingNotification, nullptr,
                                                                   [this](const Notification &) { hold(); }));
        _did = ObserverRegistration(center, center.addObserver(ZSubtitleTrackDidLoadNotification, nullptr,
                                                               [this](const Notification &) {
                                                                   std::lock_guard lock(_mutex);
                                                                   _ended = true;
                                                                   _changed.notify_all();
                                                               }));
    }
    ~HeldRead() { release(); }

    bool waitUntilHeld() { return waitFor([&] { return _clusters > 0; }); }
    bool waitUntilEnded() { return waitFor([&] { return _ended; }); }
    void release()
    {
        std::lock_guard lock(_mutex);
        _released = true;
        _changed.notify_all();
    }
    int clusters()
    {
        std::lock_guard lock(_mutex);
        return _clusters;
    }

private:
    void hold()
    {
        std::unique_lock lock(_mutex);
        ++_clusters;
        _changed.notify_all();
        _changed.wait(lock, [&] { return _released; });
    }
    bool waitFor(const std::function<bool()> &condition)
    {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, std::chrono::seconds(30), condition);
    }

    std::mutex _mutex;
    std::condition_variable _changed;
    int _clusters = 0;
    bool _released = false;
    bool _ended = false;
    ObserverRegistration _loading;
    ObserverRegistration _did;
};

}

class EmbeddedSubtitlesTest : public ControllerTest {};

TEST_F(EmbeddedSubtitlesTest, AMatroskaMovieOpensWithItsTracksFilledWhileItPlays)
{
    const QString movie = matroskaMovie.path();
    ASSERT_FALSE(movie.isEmpty());
    ASSERT_TRUE(controller->openMovie(QUrl::fromLocalFile(movie), QString(), {}, -1));
    ASSERT_TRUE(controller->subtitles());
    const ZSubtitleList tracks = *controller->subtitles();
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0]->type(), "UTF8");
    EXPECT_EQ(tracks[0]->language(), "eng");
    EXPECT_EQ(tracks[0]->trackName(), "Subtitle Track 1");
    EXPECT_EQ(tracks[1]->type(), "ASS");
    EXPECT_EQ(tracks[1]->language(), "kor");
    EXPECT_EQ(tracks[1]->trackName(), "Subtitle Track 2");
    EXPECT_TRUE(tracks[0]->isEmbedded() && tracks[1]->isEmbedded());
    EXPECT_EQ(int(tracks[0]->isEnabled()) + int(tracks[1]->isEnabled()), 1);

    controller->movie()->setRate(1);
    ASSERT_TRUE(waitForTime(0.5f));
    ASSERT_TRUE(waitFor([&] { return tracks[0]->itemCount() == 2 && tracks[1]->itemCount() == 1; }));
    EXPECT_FLOAT_EQ(tracks[0]->itemAt(1)->beginTime(), 12.0f);
    EXPECT_FLOAT_EQ(tracks[0]->itemAt(1)->endTime(), 14.0f);
    EXPECT_EQ(tracks[0]->itemAt(1)->string()->string(), "Later");
    EXPECT_EQ(tracks[1]->itemAt(0)->string()->string(), "Annyeong");
    EXPECT_GT(controller->movie()->currentTime(), 0.0f);
}

TEST_F(EmbeddedSubtitlesTest, TheFirstTrackInADefaultLanguageIsEnabled)
{
    // The identifiers are tried in order: "xx" matches no track, "kor" the
    // second. Once a movie was closed, the names of its enabled tracks come
    // first: "xx" alone would give the first track.
    const std::pair<const char *, int> cases[] = {{"xx kor", 1}, {"xx", 1}};
    for (const auto &[identifiers, enabled] : cases) {
        SCOPED_TRACE(identifiers);
        UserDefaults::standard().setObject(QString::fromLatin1(identifiers), ZKey::DefaultLanguageIdentifiers);
        ASSERT_TRUE(controller->openMovie(QUrl::fromLocalFile(matroskaMovie.path()), QString(), {}, -1));
        ASSERT_TRUE(controller->subtitles());
        const ZSubtitleList tracks = *controller->subtitles();
        ASSERT_EQ(tracks.size(), 2u);
        EXPECT_EQ(tracks[size_t(enabled)]->isEnabled(), true);
        EXPECT_EQ(tracks[size_t(1 - enabled)]->isEnabled(), false);
        controller->closeMovie();
    }
}

TEST_F(EmbeddedSubtitlesTest, ClosingTheMovieEndsTheReadOfItsTracks)
{
    const QString movie = matroskaMovie.path();
    ASSERT_FALSE(movie.isEmpty());
    HeldRead read;
    ASSERT_TRUE(controller->openMovie(QUrl::fromLocalFile(movie), QString(), {}, -1));
    ASSERT_TRUE(controller->subtitles());
    const ZSubtitleList tracks = *controller->subtitles();
    ASSERT_TRUE(read.waitUntilHeld());

    // The read stops after the cluster it was reading, long before the
    // first cue at 1 s.
    controller->closeMovie();
    read.release();
    ASSERT_TRUE(read.waitUntilEnded());
    EXPECT_EQ(read.clusters(), 1);
    EXPECT_TRUE(tracks[0]->isEmpty());
}

// A Matroska subtitle file of the movie (as the list finds it beside the
// movie) is read on in the background as well; closing the movie stops that
// read too.
TEST_F(EmbeddedSubtitlesTest, ClosingTheMovieEndsTheReadOfTheMatroskaFileBesideIt)
{
    const QString source = aviMovie.path();
    ASSERT_FALSE(source.isEmpty());
    QTemporaryDir folder;
    const QString movie = folder.filePath("movie.avi");
    ASSERT_TRUE(QFile::link(source, movie));
    const QString subtitles = folder.filePath("movie.mks");
    ASSERT_TRUE(TestSupport::runProgram("ffmpeg", {"-v", "error", "-y", "-f", "srt", "-i", dataURI(subRip), "-c:s",
                                                   "copy", "-f", "matroska", subtitles}));
    HeldRead read;
    ASSERT_TRUE(controller->openMovie(QUrl::fromLocalFile(movie), QString(), {QUrl::fromLocalFile(subtitles)}, -1));
    ASSERT_TRUE(controller->subtitles());
    const ZSubtitleList tracks = *controller->subtitles();
    ASSERT_EQ(tracks.size(), 1u);
    ASSERT_TRUE(read.waitUntilHeld());

    // Two cues far apart are two clusters: the read stops after the first.
    controller->closeMovie();
    read.release();
    ASSERT_TRUE(read.waitUntilEnded());
    EXPECT_EQ(read.clusters(), 1);
    EXPECT_EQ(tracks[0]->items().size(), 1u);
}

TEST_F(EmbeddedSubtitlesTest, TheSettingLeavesTheMovieFileUnread)
{
    UserDefaults::standard().setObject(false, ZKey::AutoLoadMKVEmbeddedSubtitles);
    ASSERT_TRUE(controller->openMovie(QUrl::fromLocalFile(matroskaMovie.path()), QString(), {}, -1));
    EXPECT_FALSE(controller->subtitles());
}

TEST_F(EmbeddedSubtitlesTest, AnAviMovieOpensWithTheScriptStoredInIt)
{
    // Stored as muxers store a script: a subtitle stream's chunk named by the
    // index. The movie opens without it; the track joins once found.
    QTemporaryDir movies;
    const QString movie = movies.filePath("with-script.avi");
    const QByteArray withScript =
        TestSupport::aviWithIndexedTextChunk(TestSupport::readFileBytes(aviMovie.path()), script);
    ASSERT_FALSE(withScript.isEmpty());
    TestSupport::writeFileBytes(movie, withScript);
    ASSERT_TRUE(controller->openMovie(QUrl::fromLocalFile(movie), QString(), {}, -1));
    ASSERT_TRUE(waitFor([&] { return controller->subtitles() && !controller->subtitles()->empty(); }));
    ASSERT_EQ(controller->subtitles()->size(), 1u);
    const ZSubtitle &track = *controller->subtitles()->front();
    EXPECT_EQ(track.type(), "SSA");
    ASSERT_EQ(track.itemCount(), 1);
    EXPECT_EQ(track.itemAt(0)->string()->string(), "Annyeong");
    EXPECT_TRUE(track.isEnabled());
}
