#pragma once
// The system log: one line per event, under the name "zelvik" in the user
// facility. Lines are of notice priority; those that come at every picture
// or display refresh are of debug priority, so that a normal log is not
// flooded while a movie plays. The log is opened once, at the first line;
// while no logger listens and no sink is installed a line costs nothing (it
// is not even formatted). Tests may add a sink that sees every line as well.
#include <QString>
#include <functional>

void zLog(const char *format, ...) __attribute__((format(printf, 1, 2)));
void zLogLine(const QString &line);
void zLogDebug(const char *format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(const QString &line)>;
// Installs a sink that also receives every line; an empty sink removes it.
void setLogSink(LogSink sink);
