/*
 * Switches SDL's audio driver through environment variables, which the constructor sets and the
 * destructor takes back.
 */
#include "support/DiskAudio.h"

#include <cstdlib>

DiskAudio::DiskAudio(const QString &file, std::optional<int> delayMilliseconds)
    : _previousDriver(qgetenv("SDL_AUDIODRIVER"))
{
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.toLocal8Bit().constData(), 1);
    if (delayMilliseconds)
        setenv("SDL_DISKAUDIODELAY", QByteArray::number(*delayMilliseconds).constData(), 1);
}

DiskAudio::~DiskAudio()
{
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    // A null array means the variable was not set before, as opposed to set but empty, so it is
    // removed again.
    if (_previousDriver.isNull())
        unsetenv("SDL_AUDIODRIVER");
    else
        setenv("SDL_AUDIODRIVER", _previousDriver.constData(), 1);
}
