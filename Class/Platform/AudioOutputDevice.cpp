/*
 * Makes output devices through a replaceable factory, with one mutex guarding both its use and its
 * replacement.
 */
#include "Platform/AudioOutputDevice.h"

#include "Platform/PulseAudioOutputDevice.h"

#include <mutex>

namespace {
std::mutex factoryMutex;
AudioOutputDeviceFactory factory;
}

std::unique_ptr<AudioOutputDevice> makeAudioOutputDevice()
{
    std::lock_guard<std::mutex> lock(factoryMutex);
    if (factory)
        return factory();
    return std::make_unique<PulseAudioOutputDevice>();
}

void setAudioOutputDeviceFactory(AudioOutputDeviceFactory newFactory)
{
    std::lock_guard<std::mutex> lock(factoryMutex);
    // An empty function brings the PulseAudio device back.
    factory = std::move(newFactory);
}
