#include "Platform/SdlAudioDevice.h"

#include "Platform/HostClock.h"
#include "Platform/SystemLog.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <mutex>

namespace {

// SDL counts the users of its audio subsystem without a lock, and a movie
// closes its device on another thread than the next one opens its own.
std::mutex openCloseMutex;
// The devices that hold SDL's audio subsystem (open or closing), under the
// lock: while there are any, SDL's driver is chosen.
int devicesHoldingAudio = 0;

// Under the lock, with SDL's audio started.
bool driverMixesDevices()
{
    const char *driver = SDL_GetCurrentAudioDriver();
    return driver && (std::strcmp(driver, "pulseaudio") == 0 || std::strcmp(driver, "pipewire") == 0);
}

}

SdlAudioDevice::~SdlAudioDevice()
{
    close();
}

bool SdlAudioDevice::open(const SDL_AudioSpec &wanted, const char *what)
{
    close();
    std::lock_guard lock(openCloseMutex);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        zLog("%s: SDL audio did not start: %s", what, SDL_GetError());
        return false;
    }
    _subsystemStarted = true;
    ++devicesHoldingAudio;
    SDL_AudioSpec obtained{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (_device == 0) {
        zLog("%s: no device for %d Hz, %d channels: %s", what, wanted.freq, int(wanted.channels), SDL_GetError());
        quitSubsystem();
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

bool SdlAudioDevice::opensBesideOthers()
{
    std::lock_guard lock(openCloseMutex);
    return devicesHoldingAudio == 0 || driverMixesDevices();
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
    std::unique_lock lock(openCloseMutex);
    if (_device != 0) {
        // The device's own hold on SDL's audio keeps the driver up meanwhile.
        const bool mixed = driverMixesDevices();
        if (mixed)
            lock.unlock();
        SDL_CloseAudioDevice(_device);
        _device = 0;
        if (mixed)
            lock.lock();
    }
    quitSubsystem();
}

void SdlAudioDevice::quitSubsystem()
{
    if (_subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemStarted = false;
        --devicesHoldingAudio;
    }
}
