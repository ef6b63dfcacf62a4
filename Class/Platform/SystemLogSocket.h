#pragma once
// A connection to the local system logger: lines of the user facility sent
// as datagrams (a stream where the logger takes only streams) to the
// logger's socket, in the logger's own format ("<priority>time name[pid]:
// text"). The socket is connected once, when the connection is made; while
// no logger listens a line is dropped without a system call, and connecting
// is tried again at most once per retry interval. Sending never waits: a
// line the logger has no room for is dropped.
#include "Platform/HostClock.h"

#include <QByteArray>

#include <atomic>
#include <cstdint>
#include <mutex>

class SystemLogSocket {
public:
    SystemLogSocket(const QByteArray &socketPath, const QByteArray &name, HostClock &clock = HostClock::system(),
                    double retrySeconds = 10);
    SystemLogSocket(const SystemLogSocket &) = delete;
    SystemLogSocket &operator=(const SystemLogSocket &) = delete;
    ~SystemLogSocket();

    // Whether a line given now would be sent (or would try to connect first).
    bool wantsLine() const;
    // Sends the line at the priority (LOG_NOTICE, LOG_DEBUG...) of the user
    // facility, or drops it while no logger listens.
    void send(int priority, const QByteArray &line);

    bool isConnected() const { return _fd.load() >= 0; }
    // How many times connecting was tried: once when made, then at most once
    // per retry interval while no logger listens.
    int connectAttempts() const { return _connectAttempts.load(); }

private:
    void connectSocket();
    void disconnect();
    QByteArray format(int priority, const QByteArray &line) const;

    const QByteArray _socketPath;
    const QByteArray _name;
    HostClock &_clock;
    const uint64_t _retryTicks;
    const long _pid;

    std::mutex _mutex;
    std::atomic<int> _fd{-1};
    bool _stream = false;                  // the logger takes a stream, not datagrams
    std::atomic<uint64_t> _nextAttempt{0};   // host time of the next attempt while unconnected
    std::atomic<int> _connectAttempts{0};
};
