#pragma once
// One plain HTTP(S) GET through libcurl, synchronous: for a worker thread.
// Nothing is cached and no redirect is followed; the whole exchange is given
// up after the timeout, or soon after *cancel becomes true.
#include <QByteArray>
#include <QString>
#include <QUrl>

#include <atomic>

struct HttpGetReply {
    bool received = false;  // a reply came (of any status)
    long status = 0;        // its HTTP status
    QByteArray body;
    bool truncated = false; // the body went on past the limit; the transfer was stopped there
    QString failure;        // why nothing came, when nothing did
};

// A body longer than maxBodyBytes is cut there, and the transfer stops.
HttpGetReply httpGet(const QUrl &url, int timeoutSeconds, const std::atomic<bool> *cancel = nullptr,
                     qsizetype maxBodyBytes = 64 * 1024);
