/*
 * Installs a log sink for the chosen priority in the constructor and sets it back to null in the
 * destructor. The sink runs on whichever thread calls it, so it and the readers share the kept
 * lines and the thread flag under one mutex.
 */
#include "support/LogWatch.h"

#include "Platform/SystemLog.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

LogWatch::LogWatch(const QString &text, Priority priority) : _priority(priority)
{
    LogSink sink = [this, text](const QString &line) {
        if (!line.contains(text))
            return;
        std::lock_guard lock(_mutex);
        _lines << line;
        // Once true it stays true: one matching line from the window thread is enough.
        _onWindowThread = _onWindowThread || QThread::currentThread() == QCoreApplication::instance()->thread();
    };
    if (_priority == Priority::debug)
        setDebugLogSink(std::move(sink));
    else
        setLogSink(std::move(sink));
}

LogWatch::~LogWatch()
{
    if (_priority == Priority::debug)
        setDebugLogSink(nullptr);
    else
        setLogSink(nullptr);
}

QStringList LogWatch::lines() const
{
    std::lock_guard lock(_mutex);
    return _lines;
}

bool LogWatch::anyOnWindowThread() const
{
    std::lock_guard lock(_mutex);
    return _onWindowThread;
}

bool LogWatch::waitForLine(int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    // lines() releases the lock before events are processed, so a sink called from them can take
    // the mutex.
    while (lines().isEmpty() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return !lines().isEmpty();
}
