#include "Platform/SystemLog.h"

#include "Platform/SystemLogSocket.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <paths.h>
#include <syslog.h>

namespace {

std::mutex sinkMutex;
std::atomic<bool> hasSink{false};

LogSink &sink()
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

bool wantsLine()
{
    return hasSink.load(std::memory_order_relaxed) || systemLog().wantsLine();
}

void writeLine(int priority, const QByteArray &utf8)
{
    systemLog().send(priority, utf8);
    if (!hasSink.load())
        return;
    std::lock_guard lock(sinkMutex);
    if (sink())
        sink()(QString::fromUtf8(utf8));
}

void writeFormatted(int priority, const char *format, va_list args)
{
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    writeLine(priority, QByteArray(buffer));
}

}

void setLogSink(LogSink newSink)
{
    std::lock_guard lock(sinkMutex);
    hasSink = bool(newSink);
    sink() = std::move(newSink);
}

void zLogLine(const QString &line)
{
    if (wantsLine())
        writeLine(LOG_NOTICE, line.toUtf8());
}

void zLog(const char *format, ...)
{
    if (!wantsLine())
        return;
    va_list args;
    va_start(args, format);
    writeFormatted(LOG_NOTICE, format, args);
    va_end(args);
}

void zLogDebug(const char *format, ...)
{
    if (!wantsLine())
        return;
    va_list args;
    va_start(args, format);
    writeFormatted(LOG_DEBUG, format, args);
    va_end(args);
}
