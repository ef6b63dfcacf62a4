#pragma once
// Shared helpers of the test programs.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <functional>

namespace TestSupport {

// The folder where generated fixtures are cached between runs.
QString fixtureFolder();

// Runs a program to completion; true when it exited with status 0.
bool runProgram(const QString &program, const QStringList &arguments, QString *output = nullptr,
                int timeoutMs = 120000);

// Runs the event loop until the condition holds; false when it still does
// not after the timeout.
bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 20000);

// How many threads of this process carry the name (as the system lists
// them in /proc/self/task).
int threadsNamed(const QString &name);

// A whole file's bytes (empty, with a test failure, when it cannot be read),
// and a file written whole (a test failure when it cannot be).
QByteArray readFileBytes(const QString &path);
void writeFileBytes(const QString &path, const QByteArray &data);

}
