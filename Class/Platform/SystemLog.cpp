#include "Platform/SystemLog.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <syslog.h>

namespace {
std::mutex sinkMutex;
LogSink &sink()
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

void zLogLine(const QString &line)
{
    std::call_once(openOnce, [] { openlog("zelvik", LOG_PID, LOG_USER); });
    const QByteArray utf8 = line.toUtf8();
    syslog(LOG_NOTICE, "%s", utf8.constData());
    std::lock_guard lock(sinkMutex);
    if (sink())
        sink()(line);
}

void zLog(const char *format, ...)
{
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    zLogLine(QString::fromUtf8(buffer));
}
