#include "Platform/DigitalAudioSink.h"

#include "Platform/PulseAudioOutputDevice.h"
#include "Platform/PulseDigitalAudioSink.h"
#include "Platform/SdlDigitalAudioSink.h"

#include <cstdlib>

std::unique_ptr<DigitalAudioSink> makeDefaultDigitalAudioSink(const HostClock &clock)
{
    // An SDL driver chosen by hand (the disk writer, an ALSA device named by
    // AUDIODEV) takes the bursts as samples; otherwise the sound server's
    // pass-through stream, else SDL's default device.
    if (std::getenv("SDL_AUDIODRIVER") == nullptr && PulseAudioOutputDevice().isConnected())
        return std::make_unique<PulseDigitalAudioSink>(clock);
    return std::make_unique<SdlDigitalAudioSink>(clock);
}
