#pragma once
// Shared helpers of the test programs.
#include <QString>
#include <QTemporaryDir>

namespace TestSupport {

// The folder where generated fixtures are cached between runs.
QString fixtureFolder();

// Runs a program to completion; true when it exited with status 0.
bool runProgram(const QString &program, const QStringList &arguments, QString *output = nullptr,
                int timeoutMs = 120000);

}
