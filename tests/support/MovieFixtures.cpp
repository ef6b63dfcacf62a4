/*
 * Makes movie files with ffmpeg on first use and finds them by name afterwards. An FfmpegFixture
 * only stores and registers its recipe when constructed; ffmpeg runs when path() or the registered
 * function is called and the file is missing.
 */
#include "support/MovieFixtures.h"

#include "support/FixtureRegistry.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>

namespace TestSupport {

QString ffmpegFixture(const QString &fileName, const QStringList &arguments)
{
    // The file name alone is the cache key: changed arguments under an old name still return the
    // old file.
    const QString path = fixtureFolder() + "/" + fileName;
    if (QFile::exists(path))
        return path;
    // The process id keeps concurrent processes apart, and the file name comes last so that ffmpeg
    // can still tell the format from the extension.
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
    // QFile::rename does not overwrite, so a file already in place stays as it is.
    if (!QFile::rename(temporary, path))
        QFile::remove(temporary);  // another process made it first
    return path;
}

FfmpegFixture::FfmpegFixture(const QString &fileName, const QStringList &arguments)
    : _fileName(fileName), _arguments(arguments)
{
    // The lambda holds copies rather than `this`, so the registered recipe does not depend on the
    // object's lifetime.
    registerFixture([fileName, arguments] { return !ffmpegFixture(fileName, arguments).isEmpty(); });
}

QStringList testSource(const QString &size, int fps, double seconds, int channels, int sampleRate)
{
    QStringList arguments{"-f", "lavfi", "-i",
                          QStringLiteral("testsrc=size=%1:rate=%2:duration=%3")
                              .arg(size)
                              .arg(fps)
                              .arg(seconds)};
    // The tone becomes input 1 after the picture's input 0, and "-ac" follows both inputs, so it
    // applies to the output that the caller's arguments complete.
    if (channels > 0)
        arguments << "-f" << "lavfi" << "-i"
                  << QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2")
                         .arg(sampleRate)
                         .arg(seconds)
                  << "-ac" << QString::number(channels);
    return arguments;
}

}
