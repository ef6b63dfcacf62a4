#pragma once
// The update-check tests' web server: tests/support/reply_server.py run with
// python3 on 127.0.0.1, answering every GET with one status and body (the
// body sent repeat times over), or with status 0 not at all: it logs
// "holding GET ..." and keeps the connection open. It stops when the object
// goes.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QUrl>

namespace TestSupport {

class ReplyServer {
public:
    ReplyServer(int status, const QByteArray &body, qint64 repeat = 1);
    ~ReplyServer();
    ReplyServer(const ReplyServer &) = delete;
    ReplyServer &operator=(const ReplyServer &) = delete;

    // False when the server did not come up.
    bool isListening() const { return _port > 0; }
    // "http://127.0.0.1:<port>/".
    QUrl url() const;
    // The request log so far (one line per request, e.g. "GET /latest HTTP/1.1" 200 -).
    QString log();
    // Waits for the log to hold the text; false after the timeout.
    bool waitForLog(const QString &text, int timeoutMs = 30000);

private:
    QProcess _process;
    int _port = 0;
    QString _log;
};

// An address on 127.0.0.1 where nothing listens.
QUrl closedLoopbackURL();

}
