#pragma once
// Movie files for the tests, made by the ffmpeg command and cached in the
// fixture folder. Several test processes may ask for the same file at once:
// each writes its own temporary file and renames it into place.
//
// A fixture declared as an FfmpegFixture registers its recipe for the
// fixture step (FixtureRegistry.h).
#include <QString>
#include <QStringList>

namespace TestSupport {

// The path of `fileName`, made with `ffmpeg -v error -y <arguments> <file>`
// when it is not there yet; empty when ffmpeg failed.
QString ffmpegFixture(const QString &fileName, const QStringList &arguments);

class FfmpegFixture {
public:
    FfmpegFixture(const QString &fileName, const QStringList &arguments);

    // The file, made when it is missing; empty when ffmpeg failed.
    QString path() const { return ffmpegFixture(_fileName, _arguments); }
    const QString &fileName() const { return _fileName; }
    const QStringList &arguments() const { return _arguments; }

private:
    QString _fileName;
    QStringList _arguments;
};

// A test picture source of the given size, rate and length, as ffmpeg input
// arguments (and a sine tone of the given channel count when channels > 0).
QStringList testSource(const QString &size, int fps, double seconds, int channels = 0,
                       int sampleRate = 48000);

}
