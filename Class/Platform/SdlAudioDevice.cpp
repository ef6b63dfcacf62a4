#include "Platform/SdlAudioDevice.h"

#include "Platform/HostClock.h"
#include "Platform/SystemLog.h"

#include <SDL2/SDL.h>

SdlAudioDevice::~SdlAudioDevice()
{
    close();
}

bool SdlAudioDevice::open(const SDL_AudioSpec &wanted, const char *what)
{
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        zLog("%s: SDL audio did not start: %s", what, SDL_GetError());
        return false;
    }
    _subsystemStarted = true;
    SDL_AudioSpec obtained{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (_device == 0) {
        zLog("%s: no device for %d Hz, %d channels: %s", what, wanted.freq, int(wanted.channels), SDL_GetError());
        close();
        return false;
    }
    _latencyNs = uint64_t(double(obtained.samples) / obtained.freq * HostClock::ticksPerSecond);
    return true;
}

bool SdlAudioDevice::start()
{
    if (_device == 0)
        return false;
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudioDevice::stop()
{
    if (_device != 0)
        SDL_PauseAudioDevice(_device, 1);
}

void SdlAudioDevice::close()
{
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
        _device = 0;
    }
    if (_subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemStarted = false;
    }
}
