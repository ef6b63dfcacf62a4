#include "Platform/DigitalAudioSink.h"

#include "Platform/HostClock.h"
#include "Platform/SdlDigitalAudioSink.h"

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
    return std::make_unique<SdlDigitalAudioSink>(HostClock::system());
}

void setDigitalAudioSinkFactory(DigitalAudioSinkFactory newFactory)
{
    std::lock_guard<std::mutex> lock(factoryMutex);
    factory = std::move(newFactory);
}
