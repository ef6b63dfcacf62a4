/*
 * Keeps one connection to the logger's Unix socket and sends lines over it without waiting. send
 * first checks through atomics whether a line can go out, then takes the mutex, connects if the
 * retry time has come, formats the line and sends it. A failed send that is not mere congestion
 * closes the socket and connects once more at once.
 */
#include "Platform/SystemLogSocket.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

SystemLogSocket::SystemLogSocket(const QByteArray &socketPath, const QByteArray &name, HostClock &clock,
                                 double retrySeconds)
    : _socketPath(socketPath), _name(name), _clock(clock),
      _retryTicks(uint64_t(retrySeconds * HostClock::ticksPerSecond)), _pid(long(getpid()))
{
    std::lock_guard lock(_mutex);
    connectSocket();
}

SystemLogSocket::~SystemLogSocket()
{
    std::lock_guard lock(_mutex);
    disconnect();
}

bool SystemLogSocket::wantsLine() const
{
    return isConnected() || _clock.now() >= _nextAttempt.load();
}

void SystemLogSocket::connectSocket()
{
    ++_connectAttempts;
    // Set before trying, so that every way out of a failed attempt leaves the next one a full
    // interval away.
    _nextAttempt = _clock.now() + _retryTicks;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing null, which the zeroed address supplies.
    if (size_t(_socketPath.size()) >= sizeof address.sun_path)
        return;
    std::memcpy(address.sun_path, _socketPath.constData(), size_t(_socketPath.size()));
    for (const int type : {SOCK_DGRAM, SOCK_STREAM}) {
        const int fd = socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return;
        if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0) {
            _stream = type == SOCK_STREAM;
            _fd = fd;
            return;
        }
        const int error = errno;
        close(fd);
        // EPROTOTYPE means that the socket is there but of another type; only then is a stream
        // worth a try.
        if (error != EPROTOTYPE)
            return;
    }
}

void SystemLogSocket::disconnect()
{
    const int fd = _fd.exchange(-1);
    if (fd >= 0)
        close(fd);
}

QByteArray SystemLogSocket::format(int priority, const QByteArray &line) const
{
    const time_t now = time(nullptr);
    tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    const size_t stampLength = strftime(stamp, sizeof stamp, "%h %e %T", &local);
    // Facility and priority share one number: user is 8 and notice 5, giving 13; a debug line gets
    // 15.
    QByteArray message = '<' + QByteArray::number(LOG_USER | (priority & LOG_PRIMASK)) + '>';
    message += QByteArray(stamp, qsizetype(stampLength)) + ' ' + _name + '[' + QByteArray::number(_pid) + "]: ";
    message += line;
    if (_stream)
        message += '\0';   // a stream logger ends each line at a null byte
    return message;
}

void SystemLogSocket::send(int priority, const QByteArray &line)
{
    if (!wantsLine())
        return;
    std::lock_guard lock(_mutex);
    if (_fd < 0) {
        // Checked again under the lock: another thread may have just tried and failed.
        if (_clock.now() < _nextAttempt)
            return;
        connectSocket();
        if (_fd < 0)
            return;
    }
    const QByteArray message = format(priority, line);
    if (::send(_fd, message.constData(), size_t(message.size()), MSG_DONTWAIT | MSG_NOSIGNAL) >= 0)
        return;
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == ENOBUFS)
        return;   // the logger is behind: this line is lost, the connection stays
    // The logger went away (or restarted): connect again, now or later.
    disconnect();
    connectSocket();
    if (_fd < 0)
        return;
    // Formatted anew, since the new connection may be a stream, which needs the null byte, where
    // the old one was not.
    const QByteArray again = format(priority, line);
    ::send(_fd, again.constData(), size_t(again.size()), MSG_DONTWAIT | MSG_NOSIGNAL);
}
