#pragma once
// One plain HTTP(S) GET through libcurl, synchronous: for a worker thread.
// Nothing is cached and no redirect is followed; the whole exchange is given
// up after the timeout, or at once when it is cancelled. libcurl, and what
// it links (Kerberos, LDAP, SSH...), is linked by a module of its own
// (libzelvik_http.so, Platform/HttpGetModule.cpp) that is loaded at the
// first fetch: the update check is the program's only user.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <mutex>

struct HttpGetReply {
    bool received = false;  // a reply came (of any status)
    long status = 0;        // its HTTP status
    QByteArray body;
    bool truncated = false; // the body went on past the limit; the transfer was stopped there
    QString failure;        // why nothing came, when nothing did
};

// Cancels a transfer from any thread. The transfer waits for the network
// or for its wake-up, whichever comes first, so that a cancel ends it at
// once instead of when the transfer next looks.
class HttpGetCancel {
public:
    void cancel()
    {
        std::lock_guard lock(_mutex);
        _cancelled = true;
        if (_wakeUp)
            _wakeUp();
    }
    bool isCancelled() const
    {
        std::lock_guard lock(_mutex);
        return _cancelled;
    }
    // The running transfer's, while it runs; false when it is cancelled
    // already (the transfer then does not begin).
    bool setWakeUp(std::function<void()> wakeUp)
    {
        std::lock_guard lock(_mutex);
        _wakeUp = std::move(wakeUp);
        return !_cancelled;
    }

private:
    mutable std::mutex _mutex;
    bool _cancelled = false;
    std::function<void()> _wakeUp;
};

// A body longer than maxBodyBytes is cut there, and the transfer stops.
HttpGetReply httpGet(const QUrl &url, int timeoutSeconds, HttpGetCancel *cancel = nullptr,
                     qsizetype maxBodyBytes = 64 * 1024);

// The module's entry point.
extern "C" void zelvik_http_get(const QUrl &url, int timeoutSeconds, HttpGetCancel *cancel, qsizetype maxBodyBytes,
                                HttpGetReply *reply);
