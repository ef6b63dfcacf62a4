#include "Platform/SdlDigitalAudioSink.h"

#include "Platform/HostClock.h"
#include "Platform/SystemLog.h"

#include <SDL2/SDL.h>

SdlDigitalAudioSink::SdlDigitalAudioSink(const HostClock &clock) : _clock(clock) {}

SdlDigitalAudioSink::~SdlDigitalAudioSink()
{
    close();
}

bool SdlDigitalAudioSink::open(const Format &format, Render render)
{
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        zLog("digital audio output: SDL audio did not start: %s", SDL_GetError());
        return false;
    }
    _subsystemStarted = true;
    SDL_AudioSpec wanted{};
    wanted.freq = format.sampleRate;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 2;
    wanted.samples = Uint16(blockBytes / 4);
    wanted.callback = &SdlDigitalAudioSink::callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (_device == 0) {
        zLog("digital audio output: no device for %d Hz bursts: %s", format.sampleRate, SDL_GetError());
        close();
        return false;
    }
    _render = std::move(render);
    _latencyNs = uint64_t(double(obtained.samples) / obtained.freq * HostClock::ticksPerSecond);
    return true;
}

bool SdlDigitalAudioSink::start()
{
    if (_device == 0)
        return false;
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlDigitalAudioSink::stop()
{
    if (_device != 0)
        SDL_PauseAudioDevice(_device, 1);
}

void SdlDigitalAudioSink::close()
{
    if (_device != 0) {
        SDL_CloseAudioDevice(_device);
        _device = 0;
    }
    if (_subsystemStarted) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _subsystemStarted = false;
    }
    _render = nullptr;
}

void SdlDigitalAudioSink::callback(void *sink, Uint8 *stream, int length)
{
    auto *self = static_cast<SdlDigitalAudioSink *>(sink);
    self->_render(stream, size_t(length), self->_clock.now() + self->_latencyNs);
}
