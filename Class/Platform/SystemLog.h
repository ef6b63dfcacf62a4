#pragma once
// The system log: one line per event, under the name "zelvik" in the user
// facility. Events go at notice priority; the lines of hot paths (one per
// picture, display refresh or chunk of a file) go at debug priority, which
// reaches the log only while ZELVIK_DEBUG_LOG is set in the environment. The
// log is opened once, at the first line; while no logger listens and no sink
// is installed a line costs nothing (it is not even formatted). Tests may add
// a sink that sees every notice line, and a debug sink that sees every debug
// line.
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
// The same for debug lines.
void setDebugLogSink(LogSink sink);
