/*
 * Starts a Python server as a child process, learns its port from the first line of its standard
 * output, and reads its standard error as the request log. The constructor blocks until that line
 * arrives, the child ends or the time runs out; the destructor kills the child.
 */
#include "support/ReplyServer.h"

#include <QDeadlineTimer>

namespace TestSupport {

ReplyServer::ReplyServer(int status, const QByteArray &body, qint64 repeat)
{
    _process.start(QStringLiteral("python3"), {QStringLiteral(ZELVIK_SOURCE_DIR "/tests/support/reply_server.py"),
                                               QString::number(status), QString::fromUtf8(body),
                                               QString::number(repeat)});
    if (!_process.waitForStarted(30000))
        return;
    QDeadlineTimer deadline(30000);
    while (!_process.canReadLine() && !deadline.hasExpired() && _process.state() == QProcess::Running)
        _process.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
    // Without a line this reads as 0, which isListening() reports as false.
    _port = _process.readLine().trimmed().toInt();
    // waitForReadyRead() watches the current read channel, so without the switch waitForLog()
    // would not wake for log output.
    _process.setReadChannel(QProcess::StandardError);
}

ReplyServer::~ReplyServer()
{
    _process.kill();
    _process.waitForFinished(30000);
}

QUrl ReplyServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(_port));
}

QString ReplyServer::log()
{
    _log += QString::fromUtf8(_process.readAllStandardError());
    return _log;
}

bool ReplyServer::waitForLog(const QString &text, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!log().contains(text)) {
        if (deadline.hasExpired() || _process.state() != QProcess::Running)
            return false;
        _process.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)));
    }
    return true;
}

QUrl closedLoopbackURL()
{
    // The port of a server that has stopped.
    const ReplyServer stopped(200, QByteArray());
    // The URL is built before the destructor kills the server, which frees the port.
    return stopped.url();
}

}
