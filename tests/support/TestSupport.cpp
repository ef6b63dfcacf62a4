/*
 * Wraps child processes, event-loop waiting, thread listing and file access for tests.
 * runProgram() reports failure through its result, while the two file helpers record a gtest
 * failure themselves.
 */
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace TestSupport {

QString fixtureFolder()
{
    const QString folder = QStringLiteral(ZELVIK_BINARY_DIR) + "/fixtures";
    QDir().mkpath(folder);
    return folder;
}

bool runProgram(const QString &program, const QStringList &arguments, QString *output, int timeoutMs)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(10000))
        return false;
    const bool finished = process.waitForFinished(timeoutMs);
    // Output is taken before the timeout check, so a program that hung still hands over what it
    // wrote.
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    if (!finished) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

int threadsNamed(const QString &name)
{
    int count = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        // comm ends with a newline, hence the trim; Linux keeps at most 15 bytes of a thread name,
        // so a longer name finds nothing.
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll()).trimmed() == name)
            ++count;
    }
    return count;
}

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

void writeFileBytes(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // ASSERT leaves this function at once but not its caller, which carries on unless it checks
    // for the failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(data), data.size());
    ASSERT_TRUE(file.flush());
}

}
