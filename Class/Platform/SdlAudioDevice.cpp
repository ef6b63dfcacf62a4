#include "Platform/SdlAudioDevice.h"

#include "Platform/HostClock.h"
#include "Platform/SystemLog.h"

#include <SDL2/SDL.h>

#include <mutex>

namespace {

// SDL counts the users of its audio subsystem without a lock, and a movie
// closes its device on another thread than the next one opens its own.
std::mutex openCloseMutex;

}

SdlAudioDevice::~SdlAudioDevice()
{
    close();
}

bool SdlAudioDevice::open(const SDL_AudioSpec &wanted, const char *what)
{
    std::lock_guard lock(openCloseMutex);
    closeDevice();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        zLog("%s: SDL audio did not start: %s", what, SDL_GetError());
        return false;
    }
    _subsystemStarted = true;
    SDL_AudioSpec obtained{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (_device == 0) {
        zLog("%s: no device for %d Hz, %d channels: %s", what, wanted.freq, int(wanted.channels), SDL_GetError());
        closeDevice();
        return false;
    }
    _latencyNs = uint64_t(double(obtained.samples) / obtained.freq * HostClock::ticksPerSecond);
    return true;
}

void SdlAudioDevice::startAhead()
{
    std::lock_guard lock(openCloseMutex);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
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
    std::lock_guard lock(openCloseMutex);
    closeDevice();
}

void SdlAudioDevice::closeDevice()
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
