#pragma once
// The system log: one line per event (syslog(3)). Events go at notice
// priority; the lines of hot paths (one per record of a file, per frame) go
// at debug priority, which reaches the log only while ZELVIK_DEBUG_LOG is
// set in the environment. Tests may add a sink that sees every notice line
// as well, and a debug sink that sees every debug line.
#include <QString>
#include <functional>

void zLog(const char *format, ...) __attribute__((format(printf, 1, 2)));
void zLogLine(const QString &line);
void zLogDebug(const char *format, ...) __attribute__((format(printf, 1, 2)));
void zLogDebugLine(const QString &line);

using LogSink = std::function<void(const QString &line)>;
// Installs a sink that also receives every notice line; an empty sink
// removes it.
void setLogSink(LogSink sink);
void setDebugLogSink(LogSink sink);
