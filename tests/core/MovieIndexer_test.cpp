// The index builder on AVI movies cut short: the entries it adds, seeks in
// the indexed part, a file that grows, and its end when the movie closes.
#include "Movie/FFIndexer.h"
#include "Movie/ZMovie_FFMPEG.h"
#include "Platform/NotificationCenter.h"
#include "support/ManualClock.h"
#include "support/MovieFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

using TestSupport::FfmpegFixture;
using TestSupport::testSource;

namespace {

// 10 s at 25 pictures a second, a key picture every second, and a sound
// track cut in samples; ffmpeg writes its index (idx1) at the end.
const FfmpegFixture wholeFile("indexer-whole.avi", testSource("160x120", 25, 10, 1, 8000) +
                                                       QStringList{"-c:v", "mpeg4", "-g", "25", "-c:a", "pcm_s16le"});

// The first `bytes` of the whole file: a recording cut off, without its index.
QString cutCopy(const QTemporaryDir &folder, qint64 bytes)
{
    const QByteArray whole = TestSupport::readFileBytes(wholeFile.path());
    const QString path = folder.filePath(QStringLiteral("cut.avi"));
    TestSupport::writeFileBytes(path, whole.left(bytes));
    return path;
}

qint64 wholeSize()
{
    return QFile(wholeFile.path()).size();
}

struct Entry {
    int64_t pos, timestamp;
    int size;
    bool key;
    bool operator==(const Entry &) const = default;
};

std::vector<Entry> entriesOf(const AVStream *stream)
{
    std::vector<Entry> entries;
    for (int i = 0; i < avformat_index_get_entries_count(stream); ++i) {
        const AVIndexEntry *e = avformat_index_get_entry(const_cast<AVStream *>(stream), i);
        entries.push_back({e->pos, e->timestamp, e->size, (e->flags & AVINDEX_KEYFRAME) != 0});
    }
    return entries;
}

// Counts a movie's notifications of one name; a test waits for a count.
class NotificationCount {
public:
    NotificationCount(const QString &name, const void *sender, std::function<void()> onPost = {})
        : _observer(NotificationCenter::defaultCenter(),
                    NotificationCenter::defaultCenter().addObserver(name, sender, [this, onPost](const Notification &) {
                        {
                            std::lock_guard lock(_mutex);
                            if (onPost)
                                onPost();
                            ++_count;
                        }
                        _changed.notify_all();
                    }))
    {
    }
    int count()
    {
        std::lock_guard lock(_mutex);
        return _count;
    }
    // False when the condition still does not hold after 30 s.
    template <class Condition>
    bool waitUntil(Condition condition)
    {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, std::chrono::seconds(30), condition);
    }
    bool waitForMoreThan(int count)
    {
        return waitUntil([&] { return _count > count; });
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    int _count = 0;
    ObserverRegistration _observer;
};

// A probed movie file whose demuxing context stands for a movie's playback
// context, and an index builder on it.
struct IndexedFile {
    explicit IndexedFile(const QString &path, FFIndexer::Pacing pacing = {std::chrono::milliseconds(1), 51})
    {
        ZError error;
        const QUrl url = QUrl::fromLocalFile(path);
        EXPECT_TRUE(ZMovie::getMovieInfo(info, url, &error)) << qPrintable(error.description);
        EXPECT_TRUE(movie.initWithURL(url, info, false, &error));
        indexer = FFIndexer::initWithMovie(movie, quit, info.formatContext.get(), 0, frameReadMutex, pacing);
        EXPECT_TRUE(indexer);
    }
    ~IndexedFile()
    {
        quit = true;
        indexer.reset();
        movie.cleanup();
    }
    // Waits (30 s at most) until the indexer has caught up with the file
    // with its indexed time beyond `beyond`.
    bool waitForFinished(float beyond)
    {
        return updates.waitUntil([&] { return indexer->isFinished() && indexer->indexingTime() > beyond; });
    }

    MovieInfo info;
    ZMovie movie;
    NotificationCount updates{ZMovieIndexedDurationNotification, &movie};
    std::atomic<bool> quit{false};
    std::mutex frameReadMutex;
    std::unique_ptr<FFIndexer> indexer;
};

}

TEST(MovieIndexer, AddsTheEntriesOfTheWholeFilesIndexForTheCutPart)
{
    QTemporaryDir folder;
    IndexedFile cut(cutCopy(folder, wholeSize() / 2));
    ASSERT_TRUE(cut.waitForFinished(3));
    // Both stream indexes start empty: the file lost its idx1.
    MovieInfo whole;
    ZError error;
    ASSERT_TRUE(ZMovie::getMovieInfo(whole, QUrl::fromLocalFile(wholeFile.path()), &error));
    AVFormatContext *playback = cut.info.formatContext.get();
    for (unsigned s = 0; s < playback->nb_streams; ++s) {
        SCOPED_TRACE(s);
        std::lock_guard lock(cut.frameReadMutex);
        const std::vector<Entry> added = entriesOf(playback->streams[s]);
        std::vector<Entry> expected = entriesOf(whole.formatContext->streams[s]);
        ASSERT_GT(added.size(), 10u);
        ASSERT_LT(added.size(), expected.size());
        expected.resize(added.size());
        EXPECT_EQ(added, expected);
    }
    // The key picture reached is the last one indexed, a whole second.
    EXPECT_EQ(cut.indexer->indexingTime(), float(int(cut.indexer->indexingTime())));
    EXPECT_FLOAT_EQ(cut.movie.indexedDuration(), cut.indexer->indexingTime());
}

TEST(MovieIndexer, EntriesPointAtTheChunkHeaderBeforeEachPacket)
{
    QTemporaryDir folder;
    const QString path = cutCopy(folder, wholeSize() / 2);
    IndexedFile cut(path);
    ASSERT_TRUE(cut.waitForFinished(3));
    // The positions ffprobe -show_packets prints are the packets' own.
    MovieInfo reader;
    ZError error;
    ASSERT_TRUE(ZMovie::getMovieInfo(reader, QUrl::fromLocalFile(path), &error));
    PacketPtr packet(av_packet_alloc());
    std::lock_guard lock(cut.frameReadMutex);
    const std::vector<Entry> added = entriesOf(cut.info.formatContext->streams[0]);
    size_t matched = 0;
    while (matched < added.size() && av_read_frame(reader.formatContext.get(), packet.get()) >= 0) {
        if (packet->stream_index == 0) {
            EXPECT_EQ(added[matched].pos, packet->pos - 8) << matched;
            EXPECT_EQ(added[matched].key, (packet->flags & AV_PKT_FLAG_KEY) != 0) << matched;
            ++matched;
        }
        av_packet_unref(packet.get());
    }
    EXPECT_EQ(matched, added.size());
}

TEST(MovieIndexer, FollowsAFileThatGrows)
{
    QTemporaryDir folder;
    const QString path = cutCopy(folder, wholeSize() / 2);
    IndexedFile cut(path, {std::chrono::milliseconds(1), 5});
    ASSERT_TRUE(cut.waitForFinished(3));
    const float first = cut.indexer->indexingTime();
    EXPECT_LT(first, 6);

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(TestSupport::readFileBytes(wholeFile.path()).mid(file.size()));
    file.close();
    // The indexer may see the append in parts: it is done when it has the
    // rest of the pictures, up to the last key picture.
    cut.waitForFinished(8.5f);
    EXPECT_EQ(cut.indexer->indexingTime(), 9.0f);
    EXPECT_EQ(cut.movie.indexedDuration(), 9.0f);
}

TEST(MovieIndexer, EndsAtOnceWhenTheMovieClosesDuringItsPause)
{
    QTemporaryDir folder;
    // With the indexer's own pause between steps (0.1 s), ending within one
    // pause shows the pause was cut short.
    const auto pause = FFIndexer::Pacing().stepPause;
    IndexedFile cut(cutCopy(folder, wholeSize() / 3), {pause, 51});
    ASSERT_TRUE(cut.waitForFinished(1));
    ASSERT_TRUE(cut.indexer->isRunning());
    const auto start = std::chrono::steady_clock::now();
    cut.quit = true;
    cut.indexer->wakeUp();
    cut.indexer->waitForFinish();
    EXPECT_LT(std::chrono::steady_clock::now() - start, pause);
    EXPECT_FALSE(cut.indexer->isRunning());
}

TEST(MovieIndexer, ASeekBeyondTheIndexedPartHasTheIndexMadeUpToItsTarget)
{
    QTemporaryDir folder;
    // A pause no test outlasts: whatever is indexed, a seek's wait made.
    IndexedFile cut(cutCopy(folder, wholeSize() * 9 / 10), {std::chrono::hours(1), 51});
    EXPECT_EQ(cut.indexer->indexingTime(), 0);
    cut.indexer->indexUpTo(4.5f);
    EXPECT_GE(cut.indexer->indexingTime(), 4.5f);
    EXPECT_FALSE(cut.indexer->isFinished());
    {
        // The key picture at or before the target is in the playback index.
        std::lock_guard lock(cut.frameReadMutex);
        AVStream *stream = cut.info.formatContext->streams[0];
        const int64_t target = int64_t(4.5 / av_q2d(stream->time_base));
        const int found = av_index_search_timestamp(stream, target, AVSEEK_FLAG_BACKWARD);
        ASSERT_GE(found, 0);
        EXPECT_EQ(avformat_index_get_entry(stream, found)->timestamp, int64_t(4.0 / av_q2d(stream->time_base)));
    }
    // Beyond the end of what the file holds: it returns at the end.
    cut.indexer->indexUpTo(60);
    EXPECT_TRUE(cut.indexer->isFinished());
    EXPECT_LT(cut.indexer->indexingTime(), 10);
}

TEST(MovieIndexer, NoIndexerForAFileThatDoesNotOpenAgain)
{
    QTemporaryDir folder;
    const QString path = cutCopy(folder, wholeSize() / 2);
    MovieInfo info;
    ZError error;
    ASSERT_TRUE(ZMovie::getMovieInfo(info, QUrl::fromLocalFile(path), &error));
    ZMovie movie;
    ASSERT_TRUE(movie.initWithURL(QUrl::fromLocalFile(path), info, false, &error));
    ASSERT_TRUE(QFile::remove(path));
    std::atomic<bool> quit{false};
    std::mutex lock;
    EXPECT_FALSE(FFIndexer::initWithMovie(movie, quit, info.formatContext.get(), 0, lock));
    EXPECT_FALSE(FFIndexer::initWithMovie(movie, quit, info.formatContext.get(), 7, lock));
    movie.cleanup();
}

TEST(MovieIndexer, AMovieWhoseFileHasGoneAtTheSecondOpenOpensAndHoldsSeeksAtZero)
{
    QTemporaryDir folder;
    const QString path = cutCopy(folder, wholeSize() / 2);
    MovieInfo info;
    ZError error;
    ASSERT_TRUE(ZMovie::getMovieInfo(info, QUrl::fromLocalFile(path), &error));
    // The recording goes while the probe holds it open, and another file
    // takes its name: the engine's checks of the name pass, the index
    // builder's second open finds no movie.
    const QString other = folder.filePath(QStringLiteral("other.avi"));
    TestSupport::writeFileBytes(other, QByteArray("no movie here\n").repeated(64));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(other, path));
    TestSupport::ManualClock clock;
    ZMovie_FFmpeg movie(clock);
    NotificationCount times(ZMovieCurrentTimeNotification, &movie);
    ASSERT_TRUE(movie.initWithURL(QUrl::fromLocalFile(path), info, false, &error)) << qPrintable(error.description);
    EXPECT_GT(movie.duration(), 4);
    EXPECT_EQ(movie.indexedDuration(), 0);
    for (const float target : {4.0f, 1.0f}) {
        SCOPED_TRACE(target);
        const int before = times.count();
        movie.gotoTime(target);
        ASSERT_TRUE(times.waitForMoreThan(before));
        const ZPictureRef picture = movie.nextImage(std::nullopt);
        ASSERT_TRUE(picture);
        EXPECT_NEAR(picture->time, 0, 0.001);
        EXPECT_EQ(movie.indexedDuration(), 0);
    }
    movie.cleanup();
}

TEST(MovieIndexer, TheEngineHoldsSeeksWithinTheIndexedPart)
{
    QTemporaryDir folder;
    const QString path = cutCopy(folder, wholeSize() / 2);
    float indexedEnd = 0;
    {
        IndexedFile alone(path);
        ASSERT_TRUE(alone.waitForFinished(3));
        indexedEnd = alone.indexer->indexingTime();
    }
    MovieInfo info;
    ZError error;
    ASSERT_TRUE(ZMovie::getMovieInfo(info, QUrl::fromLocalFile(path), &error));
    TestSupport::ManualClock clock;
    ZMovie_FFmpeg movie(clock);
    std::vector<float> posted;
    NotificationCount indexed(ZMovieIndexedDurationNotification, &movie,
                              [&] { posted.push_back(movie.indexedDuration()); });
    NotificationCount times(ZMovieCurrentTimeNotification, &movie);
    ASSERT_TRUE(movie.initWithURL(QUrl::fromLocalFile(path), info, false, &error)) << qPrintable(error.description);
    EXPECT_GT(movie.duration(), indexedEnd);
    ASSERT_TRUE(indexed.waitUntil([&] { return !posted.empty() && posted.back() == indexedEnd; }));
    // Posted only when it changed, so every value is new.
    for (size_t i = 1; i < posted.size(); ++i)
        EXPECT_LT(posted[i - 1], posted[i]);

    const struct {
        float target, shown;
    } seeks[] = {{9.5f, indexedEnd}, {2.0f, 2.0f}, {10.0f, indexedEnd}, {1.0f, 1.0f}};
    for (const auto &seek : seeks) {
        SCOPED_TRACE(seek.target);
        const int before = times.count();
        movie.gotoTime(seek.target);
        ASSERT_TRUE(times.waitForMoreThan(before));
        const ZPictureRef picture = movie.nextImage(std::nullopt);
        ASSERT_TRUE(picture);
        EXPECT_NEAR(picture->time, seek.shown, 0.001);
    }
    movie.cleanup();
}
