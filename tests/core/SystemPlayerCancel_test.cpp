// Cancelling the opening of a movie: the system player's discovery ends at
// once rather than at its time bound, and the cancel reaches the movie
// that a worker opens, also when it comes first.
#include "Movie/MovieOpenCancel.h"
#include "Movie/ZMovie_QuickTime.h"
#include "Platform/SystemPlayer.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using std::chrono::steady_clock;

// Writes MPEG-TS null packets into a FIFO as fast as they are read, for
// each reader in turn (GStreamer opens the file more than once): a stream
// GStreamer recognises but that never gives a picture, so its discovery
// waits for one until its time bound.
class EndlessTransportStream {
public:
    explicit EndlessTransportStream(const QString &path) : _path(QFile::encodeName(path))
    {
        _made = ::mkfifo(_path.constData(), 0600) == 0;
        if (_made)
            _writer = std::thread(&EndlessTransportStream::write, this);
    }
    ~EndlessTransportStream()
    {
        _stop = true;
        // A reader that comes and goes frees the writer from its wait for
        // one, and then from its write, which fails without a reader.
        const int reader = ::open(_path.constData(), O_RDONLY | O_NONBLOCK);
        if (reader >= 0)
            ::close(reader);
        if (_writer.joinable())
            _writer.join();
    }
    bool isMade() const { return _made; }
    // True once a reader has opened the FIFO.
    bool waitForReader(std::chrono::seconds timeout)
    {
        std::unique_lock lock(_mutex);
        return _attached.wait_for(lock, timeout, [this] { return _reading; });
    }

private:
    void write()
    {
        // A reader that goes makes the write fail instead of raising SIGPIPE.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        QByteArray packet(188, char(0xff));
        packet[0] = 0x47;
        packet[1] = 0x1f;
        packet[3] = 0x10;
        const QByteArray block = packet.repeated(64);
        while (!_stop) {
            const int descriptor = ::open(_path.constData(), O_WRONLY);
            if (descriptor < 0)
                return;
            {
                std::lock_guard lock(_mutex);
                _reading = true;
            }
            _attached.notify_all();
            while (!_stop && ::write(descriptor, block.constData(), size_t(block.size())) > 0) {
            }
            ::close(descriptor);
        }
    }

    QByteArray _path;
    bool _made = false;
    std::atomic<bool> _stop{false};
    std::mutex _mutex;
    std::condition_variable _attached;
    bool _reading = false;
    std::thread _writer;
};

// A movie that counts the cancels it is given.
class CountingMovie : public ZMovie {
public:
    void cancelOpening() override { ++cancels; }
    std::atomic<int> cancels{0};
};

}

TEST(SystemPlayerCancel, CancellingDuringDiscoveryEndsItAtOnce)
{
    QTemporaryDir folder;
    EndlessTransportStream stream(folder.filePath("endless.ts"));
    ASSERT_TRUE(stream.isMade());
    // A bound far beyond the wait the test allows.
    SystemPlayer player(SystemPlayerOptions{"fakesink", 300});
    std::thread canceller([&] {
        if (stream.waitForReader(std::chrono::seconds(60)))
            player.cancelOpen();
    });
    int code = 0;
    QString text;
    const auto start = steady_clock::now();
    const bool opened = player.open(folder.filePath("endless.ts"), &code, &text);
    const auto elapsed = steady_clock::now() - start;
    canceller.join();
    EXPECT_FALSE(opened);
    EXPECT_EQ(code, SystemPlayer::openCancelled) << qPrintable(text);
    EXPECT_LT(elapsed, std::chrono::seconds(30));
    EXPECT_TRUE(player.tracks().empty());
}

TEST(SystemPlayerCancel, AMovieCancelledBeforeItOpensFailsAtOnce)
{
    // The file is not even looked at.
    ZMovie_QuickTime movie(SystemPlayerOptions{"fakesink", 300});
    movie.cancelOpening();
    MovieInfo info;
    ZError error;
    EXPECT_FALSE(movie.initWithURL(QUrl::fromLocalFile("/nonexistent/movie.mp4"), info, false, &error));
    EXPECT_EQ(error.domain, "QuickTime");
    EXPECT_EQ(error.code, SystemPlayer::openCancelled);
    EXPECT_FALSE(movie.player());
}

TEST(SystemPlayerCancel, TheCancelReachesTheMovieBeingOpened)
{
    for (const bool cancelFirst : {false, true}) {
        MovieOpenCancel cancel;
        CountingMovie movie;
        if (cancelFirst)
            cancel.cancel();
        cancel.setOpeningMovie(&movie);
        if (!cancelFirst)
            cancel.cancel();
        EXPECT_EQ(movie.cancels, 1) << "cancel first: " << cancelFirst;
        EXPECT_TRUE(cancel.flag());
        // Once the worker is done with it, the movie is no longer reached.
        cancel.setOpeningMovie(nullptr);
        cancel.cancel();
        EXPECT_EQ(movie.cancels, 1);
    }
}
