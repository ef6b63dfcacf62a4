/*
 * Checks the path of a log line from the program to the system logger's Unix socket, and from the
 * logging functions to the sinks set in the process. FakeLogger stands at the logger's end of a
 * socket in a temporary folder, so what arrives can be compared byte by byte. A clock moved by
 * hand decides when a lost or missing logger may be tried again, so no test waits for the retry
 * interval.
 */
#include "Platform/SystemLog.h"
#include "Platform/SystemLogSocket.h"
#include "support/ManualClock.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

namespace {

// A logger listening on a socket of its own in a temporary folder.
class FakeLogger {
public:
    // Binds in the constructor, so a log made afterwards finds the socket already there.
    FakeLogger(const QByteArray &path, int type) : _path(path)
    {
        _fd = socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The path must be shorter than sun_path. The address was zeroed, so the copied name ends
        // in a null.
        memcpy(address.sun_path, path.constData(), size_t(path.size()));
        EXPECT_EQ(bind(_fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        // A stream socket must listen before anyone can connect; a datagram socket takes messages
        // once it is bound.
        if (type == SOCK_STREAM) {
            EXPECT_EQ(listen(_fd, 1), 0);
        }
    }
    ~FakeLogger() { stop(); }
    void stop()
    {
        if (_fd >= 0)
            close(_fd);
        // Makes a second stop harmless, as when the destructor follows an explicit call.
        _fd = -1;
        // Closing leaves the socket's file in the folder, so its name is removed too.
        unlink(_path.constData());
    }
    // The next message, waiting for it a generous while.
    QByteArray receive(int fd = -1)
    {
        // Without an argument it reads the logger's own socket; a stream logger passes the
        // accepted connection instead.
        pollfd ready{fd < 0 ? _fd : fd, POLLIN, 0};
        if (poll(&ready, 1, 10000) != 1)
            return {};
        char buffer[2048];
        const ssize_t length = recv(ready.fd, buffer, sizeof buffer, 0);
        // A timeout, an error and a closed connection all give an empty array, which fails the
        // callers' comparisons.
        return length > 0 ? QByteArray(buffer, length) : QByteArray();
    }
    // Gives -1 when nobody connects within ten seconds. The caller closes the descriptor.
    int accepted()
    {
        pollfd ready{_fd, POLLIN, 0};
        return poll(&ready, 1, 10000) == 1 ? accept(_fd, nullptr, nullptr) : -1;
    }

private:
    QByteArray _path;
    int _fd = -1;
};

class SystemLogSocketTest : public testing::Test {
protected:
    QTemporaryDir folder;
    // Built from folder, which must therefore stay declared before it.
    QByteArray path = (folder.path() + "/log").toLocal8Bit();
    TestSupport::ManualClock clock;
    const QByteArray pid = QByteArray::number(long(getpid()));
};

}

TEST_F(SystemLogSocketTest, LinesGoToTheLoggerWithTheirPriorities)
{
    FakeLogger logger(path, SOCK_DGRAM);
    SystemLogSocket log(path, "zelvik", clock);
    EXPECT_TRUE(log.isConnected());
    log.send(LOG_NOTICE, "[AppController] init..");
    log.send(LOG_DEBUG, "nextImage _currentTime: 1.000000");
    const QByteArray notice = logger.receive(), debug = logger.receive();
    // The number is facility times 8 plus priority: 1 * 8 + 5 = 13 for a notice, 1 * 8 + 7 = 15
    // for debug.
    EXPECT_TRUE(notice.startsWith("<13>")) << notice.constData();   // user facility, notice
    EXPECT_TRUE(notice.endsWith(" zelvik[" + pid + "]: [AppController] init..")) << notice.constData();
    EXPECT_TRUE(debug.startsWith("<15>")) << debug.constData();     // user facility, debug
    EXPECT_TRUE(debug.endsWith("]: nextImage _currentTime: 1.000000")) << debug.constData();
    EXPECT_EQ(log.connectAttempts(), 1);
}

TEST_F(SystemLogSocketTest, WithoutALoggerLinesCostNothingUntilTheRetryInterval)
{
    SystemLogSocket log(path, "zelvik", clock, 10);
    EXPECT_FALSE(log.isConnected());
    for (int line = 0; line < 1000; ++line)
        log.send(LOG_DEBUG, "movieCurrentTimeChanged..");
    EXPECT_FALSE(log.wantsLine());
    EXPECT_EQ(log.connectAttempts(), 1);   // the opening only

    // A logger that starts later is found at the next attempt.
    FakeLogger logger(path, SOCK_DGRAM);
    // One short of the interval of 10, so the line is dropped, not kept: the first message
    // received below is the later one.
    clock.advance(9);
    log.send(LOG_NOTICE, "not yet");
    EXPECT_EQ(log.connectAttempts(), 1);
    clock.advance(1);
    EXPECT_TRUE(log.wantsLine());
    log.send(LOG_NOTICE, "movieEnded..");
    EXPECT_EQ(log.connectAttempts(), 2);
    EXPECT_TRUE(logger.receive().endsWith("]: movieEnded.."));
}

TEST_F(SystemLogSocketTest, ALoggerThatGoesAwayIsLookedForAgainOnlyLater)
{
    auto logger = std::make_unique<FakeLogger>(path, SOCK_DGRAM);
    SystemLogSocket log(path, "zelvik", clock, 10);
    log.send(LOG_NOTICE, "first");
    EXPECT_TRUE(logger->receive().endsWith("]: first"));
    // Closes the socket and removes its file, so the next send has no receiver.
    logger.reset();
    log.send(LOG_NOTICE, "lost");
    EXPECT_FALSE(log.isConnected());
    // Counted after the failed send, since only attempts by the following lines matter. The clock
    // stands still, so none is due.
    const int attempts = log.connectAttempts();
    for (int line = 0; line < 100; ++line)
        log.send(LOG_DEBUG, "lost too");
    EXPECT_EQ(log.connectAttempts(), attempts);
}

TEST_F(SystemLogSocketTest, AStreamLoggerGetsLinesEndedByANullByte)
{
    FakeLogger logger(path, SOCK_STREAM);
    SystemLogSocket log(path, "zelvik", clock);
    // The connection is made through the listen queue, before the logger accepts it.
    EXPECT_TRUE(log.isConnected());
    const int connection = logger.accepted();
    // Must stop here on -1, which receive would take to mean the listening socket.
    ASSERT_GE(connection, 0);
    log.send(LOG_NOTICE, "File Open Success.");
    const QByteArray line = logger.receive(connection);
    close(connection);
    EXPECT_TRUE(line.endsWith(QByteArray("]: File Open Success.") + '\0')) << line.constData();
}

TEST(SystemLog, SinksSeeTheLinesOfTheirPriority)
{
    QStringList lines, debugLines;
    setLogSink([&](const QString &line) { lines << line; });
    setDebugLogSink([&](const QString &line) { debugLines << line; });
    zLog("[AppController] init..");
    zLogDebug("movie currentTime: %f", 1.5);
    zLogLine("setAttributedMessage: Play");
    zLogDebugLine("tGpsNmeaDataValue: $GPRMC");
    // The sinks refer to the local lists, so they are taken off before the lists go; lines logged
    // afterwards must not reach them.
    setLogSink({});
    setDebugLogSink({});
    zLogDebug("not seen");
    zLog("not seen");
    EXPECT_EQ(lines, QStringList({"[AppController] init..", "setAttributedMessage: Play"}));
    EXPECT_EQ(debugLines, QStringList({"movie currentTime: 1.500000", "tGpsNmeaDataValue: $GPRMC"}));
}
