/*
 * Makes analog sinks through a replaceable factory, falling back to SDL on the system's host
 * clock.
 */
#include "Platform/AudioSink.h"

#include "Platform/HostClock.h"
#include "Platform/SdlAudioSink.h"

#include <mutex>

namespace {
std::mutex factoryMutex;
AudioSinkFactory factory;
}

std::unique_ptr<AudioSink> makeAudioSink()
{
    // Held while the factory runs, so a factory must not call back into these two functions.
    std::lock_guard<std::mutex> lock(factoryMutex);
    if (factory)
        return factory();
    return std::make_unique<SdlAudioSink>(HostClock::system());
}

void setAudioSinkFactory(AudioSinkFactory newFactory)
{
    std::lock_guard<std::mutex> lock(factoryMutex);
    factory = std::move(newFactory);
}
