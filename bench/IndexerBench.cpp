// Indexes a 60-second two-camera recording whose idx1 index was cut off,
// as fast as the index builder goes, and times ffprobe's walk through the
// same file's packets.
#include "Movie/FFIndexer.h"
#include "Movie/ZMovie.h"
#include "support/BenchRecording.h"
#include "support/ProcessorTime.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <thread>
#include <sys/resource.h>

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
    ZMovie movie;
    ZError error;
    const QUrl url = QUrl::fromLocalFile(path);
    if (!ZMovie::getMovieInfo(info, url, &error) || !movie.initWithURL(url, info, false, &error)) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(path), qPrintable(error.description));
        return 1;
    }

    std::atomic<bool> quit{false};
    std::mutex frameReadMutex;
    const double processorBefore = TestSupport::processorSeconds(RUSAGE_SELF);
    QElapsedTimer timer;
    timer.start();
    // No pause between steps: the builder's own cost, not its pacing.
    auto indexer = FFIndexer::initWithMovie(movie, quit, info.formatContext.get(), 0, frameReadMutex,
                                            {std::chrono::milliseconds(0), 51});
    if (!indexer)
        return 1;
    // The builder says when it changed its reach, not when it caught up:
    // a look every 2 ms.
    while (!indexer->isFinished())
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    const double processor = TestSupport::processorSeconds(RUSAGE_SELF) - processorBefore;
    const float indexed = indexer->indexingTime();
    quit = true;
    indexer.reset();
    movie.cleanup();

    const TestSupport::CommandTiming peer = TestSupport::timeCommand(
        "sh", {"-c", QStringLiteral("ffprobe -v error -show_packets -of csv '%1' > /dev/null").arg(path)});
    if (peer.seconds < 0) {
        std::fprintf(stderr, "ffprobe failed: %s\n", qPrintable(peer.output));
        return 1;
    }
    std::printf("file: %s without its index (%.1f s indexed)\n", qPrintable(recording), double(indexed));
    std::printf("%-40s %8s %14s\n", "", "seconds", "processor s");
    std::printf("%-40s %8.2f %14.2f\n", "index builder", seconds, processor);
    std::printf("%-40s %8.2f %14.2f\n", "ffprobe -show_packets -of csv", peer.seconds, peer.processor);
    std::printf("index builder / ffprobe: %.2f (processor %.2f)\n", seconds / peer.seconds,
                processor / peer.processor);
    return 0;
}
