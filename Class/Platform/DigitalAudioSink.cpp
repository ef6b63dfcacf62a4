#include "Platform/DigitalAudioSink.h"

#include "Platform/HostClock.h"
#include "Platform/PulseAudioOutputDevice.h"
#include "Platform/PulseDigitalAudioSink.h"
#include "Platform/SdlDigitalAudioSink.h"

#include <cstdlib>
#include <mutex>

namespace {
std::mutex factoryMutex;
DigitalAudioSinkFactory factory;
}

std::unique_ptr<DigitalAudioSink> makeDigitalAudioSink()
{
    std::lock_guard<std::mutex> lock(factoryMutex);
    if (factory)
        return factory();
    // An SDL driver chosen by hand (the disk writer, an ALSA device named by
    // AUDIODEV) takes the bursts as samples; otherwise the sound server's
    // pass-through stream, else SDL's default device.
    if (std::getenv("SDL_AUDIODRIVER") == nullptr && PulseAudioOutputDevice().isConnected())
        return std::make_unique<PulseDigitalAudioSink>(HostClock::system());
    return std::make_unique<SdlDigitalAudioSink>(HostClock::system());
}

void setDigitalAudioSinkFactory(DigitalAudioSinkFactory newFactory)
{
    std::lock_guard<std::mutex> lock(factoryMutex);
    factory = std::move(newFactory);
}
