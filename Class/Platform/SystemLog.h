#pragma once
// The system log: one line per event, no levels (syslog(3)). Tests may add a
// sink that sees every line as well.
#include <QString>
#include <functional>

void zLog(const char *format, ...) __attribute__((format(printf, 1, 2)));
void zLogLine(const QString &line);

using LogSink = std::function<void(const QString &line)>;
// Installs a sink that also receives every line; an empty sink removes it.
void setLogSink(LogSink sink);
