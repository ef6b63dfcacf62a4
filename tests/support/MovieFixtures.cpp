#include "support/MovieFixtures.h"

#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>

#include <utility>
#include <vector>

namespace TestSupport {

namespace {

std::vector<std::pair<QString, QStringList>> &registeredRecipes()
{
    static std::vector<std::pair<QString, QStringList>> recipes;
    return recipes;
}

}

QString ffmpegFixture(const QString &fileName, const QStringList &arguments)
{
    const QString path = fixtureFolder() + "/" + fileName;
    if (QFile::exists(path))
        return path;
    const QString temporary = fixtureFolder() + QStringLiteral("/tmp-%1-%2")
                                                    .arg(QCoreApplication::applicationPid())
                                                    .arg(fileName);
    QString output;
    if (!runProgram("ffmpeg", QStringList{"-v", "error", "-y"} + arguments + QStringList{temporary},
                    &output)) {
        qWarning("ffmpeg failed for %s: %s", qPrintable(fileName), qPrintable(output));
        QFile::remove(temporary);
        return QString();
    }
    if (!QFile::rename(temporary, path))
        QFile::remove(temporary);  // another process made it first
    return path;
}

FfmpegFixture::FfmpegFixture(const QString &fileName, const QStringList &arguments)
    : _fileName(fileName), _arguments(arguments)
{
    registeredRecipes().emplace_back(fileName, arguments);
}

bool makeRegisteredFixtures()
{
    bool made = true;
    for (const auto &[fileName, arguments] : registeredRecipes())
        made &= !ffmpegFixture(fileName, arguments).isEmpty();
    return made;
}

std::optional<int> makeFixturesWhenAsked(int argc, char **argv)
{
    if (argc < 2 || QByteArray(argv[1]) != "--make-fixtures")
        return std::nullopt;
    QCoreApplication app(argc, argv);
    return makeRegisteredFixtures() ? 0 : 1;
}

QStringList testSource(const QString &size, int fps, double seconds, int channels, int sampleRate)
{
    QStringList arguments{"-f", "lavfi", "-i",
                          QStringLiteral("testsrc=size=%1:rate=%2:duration=%3")
                              .arg(size)
                              .arg(fps)
                              .arg(seconds)};
    if (channels > 0)
        arguments << "-f" << "lavfi" << "-i"
                  << QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2")
                         .arg(sampleRate)
                         .arg(seconds)
                  << "-ac" << QString::number(channels);
    return arguments;
}

}
