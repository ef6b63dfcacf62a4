// Opens and closes a recording of the recorder's card cut to its first 8,
// 50 and 200 KB (as a card pulled while the recorder wrote leaves it), 100
// times each, as fast as the window would reopen it: each movie gets its
// sound output set up, plays, and is handed to the closer at once. Prints,
// for each cut, the threads and the resident memory (all of it, and the
// anonymous part that is not the libraries' code) before the first open,
// the most movies that were open or closing at once, and the same once the
// last close is done. The whole recording is opened and closed once first,
// so that what the libraries make once for the process (their code paged in,
// their tables, the allocator's arenas of the threads) is there before the
// count starts. Exits 2 when the threads are not back to their count or the
// resident memory is more than 10 MB above where it was.
#include "Movie/MovieCloser.h"
#include "Movie/ZMovie_FFMPEG.h"
#include "Platform/UserDefaults.h"
#include "support/GeneratedCard.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

const TestSupport::CardFixture card("card-open-close-bench", {"--per-kind", "1", "--seconds", "4"});

struct ProcessState {
    int threads = 0;
    int movies = 0;  // command threads: movies open or closing
    long residentKiB = 0;
    long anonymousKiB = 0;
};

ProcessState processState()
{
    ProcessState state;
    const QDir tasks("/proc/self/task");
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        ++state.threads;
        QFile name(tasks.filePath(task + "/comm"));
        if (name.open(QIODevice::ReadOnly) && name.readAll().trimmed() == "zmovie-command")
            ++state.movies;
    }
    QFile status("/proc/self/status");
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n')) {
            const QByteArray value = line.mid(line.indexOf(':') + 1).trimmed();
            if (line.startsWith("VmRSS:"))
                state.residentKiB = value.split(' ').front().toLong();
            else if (line.startsWith("RssAnon:"))
                state.anonymousKiB = value.split(' ').front().toLong();
        }
    return state;
}

// The first `bytes` of `recording`, in `folder`.
QString cutCopy(const QString &recording, qint64 bytes, const QString &folder)
{
    QFile in(recording);
    const QString path = QStringLiteral("%1/cut-%2.avi").arg(folder).arg(bytes);
    QFile out(path);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly) || out.write(in.read(bytes)) != bytes)
        return {};
    return path;
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir settings, folder;
    UserDefaults::standard().setStorageFolder(settings.path());
    const QString cardPath = card.path();
    const QStringList recordings = QDir(cardPath).entryList({"*.avi"}, QDir::Files, QDir::Name);
    if (cardPath.isEmpty() || recordings.isEmpty()) {
        std::fprintf(stderr, "the card could not be made\n");
        return 1;
    }
    const QString recording = cardPath + "/" + recordings.front();
    {
        MovieCloser closer;
        MovieInfo info;
        const QUrl url = QUrl::fromLocalFile(recording);
        auto movie = std::make_unique<ZMovie_FFmpeg>();
        if (ZMovie::getMovieInfo(info, url, nullptr) && movie->initWithURL(url, info, false, nullptr)) {
            closer.prepareAudioOutput(*movie, [] {});
            movie->setRate(1);
        }
        closer.close(std::move(movie));
    }
    constexpr int cycles = 100;
    constexpr long memoryGoalKiB = 10 * 1024;
    bool met = true;
    const ProcessState start = processState();
    std::printf("%d open/close cycles of each cut, each movie closed as soon as it plays\n", cycles);
    std::printf("%-8s %26s %8s %26s\n", "cut", "before: threads/RSS/anon", "at once", "after: threads/RSS/anon");
    for (const qint64 bytes : {8000, 50000, 200000}) {
        const QString path = cutCopy(recording, bytes, folder.path());
        if (path.isEmpty()) {
            std::fprintf(stderr, "the cut of %lld bytes could not be written\n", static_cast<long long>(bytes));
            return 1;
        }
        const ProcessState before = processState();
        int atOnce = 0, opened = 0;
        {
            MovieCloser closer;
            for (int i = 0; i < cycles; ++i) {
                MovieInfo info;
                const QUrl url = QUrl::fromLocalFile(path);
                auto movie = std::make_unique<ZMovie_FFmpeg>();
                if (!ZMovie::getMovieInfo(info, url, nullptr) || !movie->initWithURL(url, info, false, nullptr))
                    continue;
                ++opened;
                closer.prepareAudioOutput(*movie, [] {});
                movie->setRate(1);
                closer.close(std::move(movie));
                atOnce = std::max(atOnce, processState().movies);
            }
            closer.waitUntilClosed();
        }
        const ProcessState after = processState();
        std::printf("%5lld KB %8d %7ld KB %7ld KB %8d %8d %7ld KB %7ld KB  (%d opened)\n",
                    static_cast<long long>(bytes / 1000), before.threads, before.residentKiB, before.anonymousKiB,
                    atOnce, after.threads, after.residentKiB, after.anonymousKiB, opened);
        met = met && after.threads == before.threads;
    }
    const ProcessState end = processState();
    std::printf("from before the first open to after the last close: threads %d -> %d, resident %+.1f MB "
                "(anonymous %+.1f MB; goal: threads back, within 10 MB)\n",
                start.threads, end.threads, (end.residentKiB - start.residentKiB) / 1024.0,
                (end.anonymousKiB - start.anonymousKiB) / 1024.0);
    met = met && end.threads == start.threads && end.residentKiB - start.residentKiB <= memoryGoalKiB;
    return met ? 0 : 2;
}
