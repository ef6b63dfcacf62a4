#pragma once
// Movie files for the tests, made by the ffmpeg command and cached in the
// fixture folder. Several test processes may ask for the same file at once:
// each writes its own temporary file and renames it into place.
//
// A fixture declared as an FfmpegFixture registers its recipe; a test
// program started with --make-fixtures makes every registered file and
// exits. CTest runs that as a setup step, so the tests themselves start no
// process while the engine's threads run (ThreadSanitizer cannot follow a
// fork of a process with threads).
#include <QString>
#include <QStringList>

#include <optional>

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

// Makes every registered fixture that is missing; false when one failed.
bool makeRegisteredFixtures();

// For a test program's main: when its first argument is --make-fixtures,
// makes the registered fixtures and gives the program's exit status.
std::optional<int> makeFixturesWhenAsked(int argc, char **argv);

// A test picture source of the given size, rate and length, as ffmpeg input
// arguments (and a sine tone of the given channel count when channels > 0).
QStringList testSource(const QString &size, int fps, double seconds, int channels = 0,
                       int sampleRate = 48000);

}
