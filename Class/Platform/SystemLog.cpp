/*
 * Sends printf-style and ready-made lines to the system logger and to an optional sink, with
 * notice and debug lines kept apart. The public calls first ask wantsLine, so that a line nobody
 * takes is neither formatted nor converted, and then pass UTF-8 to writeLine, which serves the
 * logger and then the sink. Atomic flags tell whether a sink is set without taking the mutex that
 * guards the sinks themselves.
 */
#include "Platform/SystemLog.h"

#include "Platform/SystemLogSocket.h"

#include <QtGlobal>

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <paths.h>
#include <syslog.h>

namespace {

std::mutex sinkMutex;
std::atomic<bool> hasSink{false};
std::atomic<bool> hasDebugSink{false};

LogSink &sink()
{
    static LogSink instance;
    return instance;
}

LogSink &debugSink()
{
    static LogSink instance;
    return instance;
}

// Made at the first line and kept to the end of the process, so that threads
// still logging while it exits find it.
SystemLogSocket &systemLog()
{
    static SystemLogSocket *const log = new SystemLogSocket(_PATH_LOG, "zelvik");
    return *log;
}

bool debugReachesSystemLog()
{
    // Read once: a change of the environment after the first check has no effect.
    static const bool wanted = !qEnvironmentVariableIsEmpty("ZELVIK_DEBUG_LOG");
    return wanted;
}

bool wantsLine(int priority)
{
    if (priority == LOG_DEBUG)
        return hasDebugSink.load(std::memory_order_relaxed) || (debugReachesSystemLog() && systemLog().wantsLine());
    return hasSink.load(std::memory_order_relaxed) || systemLog().wantsLine();
}

void writeLine(int priority, const QByteArray &utf8)
{
    const bool debug = priority == LOG_DEBUG;
    if (!debug || debugReachesSystemLog())
        systemLog().send(priority, utf8);
    if (!(debug ? hasDebugSink : hasSink).load())
        return;
    std::lock_guard lock(sinkMutex);
    LogSink &lineSink = debug ? debugSink() : sink();
    // The flag was read without the lock, so the sink may have been removed since. It runs under
    // the lock and must not install a sink or log a line that a sink takes, as that would wait for
    // this same lock.
    if (lineSink)
        lineSink(QString::fromUtf8(utf8));
}

void writeFormatted(int priority, const char *format, va_list args)
{
    char buffer[1024];
    // Cuts a longer line to 1023 bytes and the closing null.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    writeLine(priority, QByteArray(buffer));
}

void install(LogSink &slot, std::atomic<bool> &flag, LogSink newSink)
{
    std::lock_guard lock(sinkMutex);
    // Set before the move, which leaves newSink unspecified.
    flag = bool(newSink);
    slot = std::move(newSink);
}

}

void setLogSink(LogSink newSink)
{
    install(sink(), hasSink, std::move(newSink));
}

void setDebugLogSink(LogSink newSink)
{
    install(debugSink(), hasDebugSink, std::move(newSink));
}

void zLogLine(const QString &line)
{
    if (wantsLine(LOG_NOTICE))
        writeLine(LOG_NOTICE, line.toUtf8());
}

void zLogDebugLine(const QString &line)
{
    if (wantsLine(LOG_DEBUG))
        writeLine(LOG_DEBUG, line.toUtf8());
}

void zLog(const char *format, ...)
{
    if (!wantsLine(LOG_NOTICE))
        return;
    va_list args;
    va_start(args, format);
    writeFormatted(LOG_NOTICE, format, args);
    va_end(args);
}

void zLogDebug(const char *format, ...)
{
    if (!wantsLine(LOG_DEBUG))
        return;
    va_list args;
    va_start(args, format);
    writeFormatted(LOG_DEBUG, format, args);
    va_end(args);
}
