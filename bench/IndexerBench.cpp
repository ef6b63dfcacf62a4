// Indexes a 60-second two-camera recording whose idx1 index was cut off,
// as fast as the index builder goes, and times ffprobe's walk through the
// same file's packets.
#include "Movie/FFIndexer.h"
#include "Movie/ZMovie.h"
#include "support/BenchMovie.h"
#include "support/BenchRecording.h"
#include "support/BenchTiming.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <condition_variable>
#include <cstdio>
#include <mutex>

namespace {

// The offset of the top-level idx1 chunk of an AVI file; -1 when it has none.
qint64 idx1Offset(QFile &file)
{
    qint64 position = 12;
    while (file.seek(position)) {
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return -1;
        if (header.startsWith("idx1"))
            return position;
        const quint32 size = quint32(uint8_t(header[4])) | quint32(uint8_t(header[5])) << 8 |
                             quint32(uint8_t(header[6])) << 16 | quint32(uint8_t(header[7])) << 24;
        position += 8 + qint64(size) + (size & 1);
    }
    return -1;
}

// A copy of the file up to its idx1 chunk.
bool copyWithoutIndex(const QString &from, const QString &to)
{
    QFile source(from), copy(to);
    if (!source.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly))
        return false;
    qint64 left = idx1Offset(source);
    if (left < 0 || !source.seek(0))
        return false;
    while (left > 0) {
        const QByteArray block = source.read(std::min<qint64>(left, 1 << 20));
        if (block.isEmpty() || copy.write(block) != block.size())
            return false;
        left -= block.size();
    }
    return copy.flush();
}

// The movie the builder reports to after each step: a waiter on it sees
// when the builder has caught up with the end of the file.
class IndexedMovie : public ZMovie {
public:
    void indexedDurationUpdated(float duration) override
    {
        ZMovie::indexedDurationUpdated(duration);
        // Taken so that a waiter between its look and its wait sees this step.
        { std::lock_guard lock(_mutex); }
        _stepped.notify_all();
    }
    void waitForFinish(const FFIndexer &indexer)
    {
        std::unique_lock lock(_mutex);
        _stepped.wait(lock, [&] { return indexer.isFinished(); });
    }

private:
    std::mutex _mutex;
    std::condition_variable _stepped;
};

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString recording = TestSupport::benchRecording(argc, argv);
    QTemporaryDir folder;
    const QString path = folder.filePath("no-index.avi");
    if (recording.isEmpty() || !copyWithoutIndex(recording, path)) {
        std::fprintf(stderr, "cannot make a copy of %s without its index\n", qPrintable(recording));
        return 1;
    }
    MovieInfo info;
    IndexedMovie movie;
    if (!BenchSupport::openBenchMovie(movie, path, &info))
        return 1;

    std::atomic<bool> quit{false};
    std::mutex frameReadMutex;
    const BenchSupport::Stopwatch stopwatch;
    // No pause between steps: the builder's own cost, not its pacing.
    auto indexer = FFIndexer::initWithMovie(movie, quit, info.formatContext.get(), 0, frameReadMutex,
                                            {std::chrono::milliseconds(0), 51});
    if (!indexer)
        return 1;
    movie.waitForFinish(*indexer);
    const BenchSupport::Timing builder = stopwatch.elapsed();
    const float indexed = indexer->indexingTime();
    quit = true;
    indexer.reset();
    movie.cleanup();

    const BenchSupport::Timing peer =
        BenchSupport::shellTiming(QStringLiteral("ffprobe -v error -show_packets -of csv '%1' > /dev/null").arg(path));
    if (peer.failed())
        return 1;
    std::printf("file: %s without its index (%.1f s indexed)\n", qPrintable(recording), double(indexed));
    BenchSupport::printTimingHeader(40);
    BenchSupport::printTimingRow(40, "index builder", builder);
    BenchSupport::printTimingRow(40, "ffprobe -show_packets -of csv", peer);
    BenchSupport::printRatios("index builder / ffprobe:", builder, peer);
    return 0;
}
