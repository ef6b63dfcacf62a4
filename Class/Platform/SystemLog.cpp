#include "Platform/SystemLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <syslog.h>

#include <QtGlobal>

namespace {
std::mutex sinkMutex;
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
std::once_flag openOnce;
}

void setLogSink(LogSink newSink)
{
    std::lock_guard lock(sinkMutex);
    sink() = std::move(newSink);
}

void setDebugLogSink(LogSink newSink)
{
    std::lock_guard lock(sinkMutex);
    debugSink() = std::move(newSink);
}

namespace {

void openLog()
{
    std::call_once(openOnce, [] {
        openlog("zelvik", LOG_PID, LOG_USER);
        if (qEnvironmentVariableIsEmpty("ZELVIK_DEBUG_LOG"))
            setlogmask(LOG_UPTO(LOG_INFO));
    });
}

void logLine(int priority, const QString &line)
{
    openLog();
    const QByteArray utf8 = line.toUtf8();
    syslog(priority, "%s", utf8.constData());
    std::lock_guard lock(sinkMutex);
    LogSink &lineSink = priority == LOG_DEBUG ? debugSink() : sink();
    if (lineSink)
        lineSink(line);
}

QString formatted(const char *format, va_list args)
{
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    return QString::fromUtf8(buffer);
}

}

void zLogLine(const QString &line)
{
    logLine(LOG_NOTICE, line);
}

void zLog(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QString line = formatted(format, args);
    va_end(args);
    logLine(LOG_NOTICE, line);
}

void zLogDebugLine(const QString &line)
{
    logLine(LOG_DEBUG, line);
}

void zLogDebug(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const QString line = formatted(format, args);
    va_end(args);
    logLine(LOG_DEBUG, line);
}
