#include "Platform/SdlAudioSink.h"

#include "Platform/HostClock.h"
#include "Platform/SystemLog.h"

#include <SDL2/SDL.h>

SdlAudioSink::SdlAudioSink(const HostClock &clock) : _clock(clock) {}

SdlAudioSink::~SdlAudioSink()
{
    close();
}

bool SdlAudioSink::open(const Format &format, Render render)
{
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        zLog("audio output: SDL audio did not start: %s", SDL_GetError());
        return false;
    }
    _subsystemStarted = true;
    SDL_AudioSpec wanted{};
    wanted.freq = format.sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = Uint8(format.channels);
    wanted.samples = bufferFrames;
    wanted.callback = &SdlAudioSink::callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No allowed changes: SDL converts, so the callback sees exactly our format.
    _device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (_device == 0) {
        zLog("audio output: no device for %d Hz, %d channels: %s", format.sampleRate, format.channels,
             SDL_GetError());
        close();
        return false;
    }
    _render = std::move(render);
    _channels = format.channels;
    _latencyNs = uint64_t(double(obtained.samples) / obtained.freq * HostClock::ticksPerSecond);
    return true;
}

bool SdlAudioSink::start()
{
    if (_device == 0)
        return false;
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudioSink::stop()
{
    // Pausing takes the device lock, so a running callback finishes first.
    if (_device != 0)
        SDL_PauseAudioDevice(_device, 1);
}

void SdlAudioSink::close()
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

double SdlAudioSink::latency() const
{
    return double(_latencyNs) / HostClock::ticksPerSecond;
}

void SdlAudioSink::callback(void *sink, Uint8 *stream, int length)
{
    auto *self = static_cast<SdlAudioSink *>(sink);
    const int frames = length / int(sizeof(float)) / self->_channels;
    self->_render(reinterpret_cast<float *>(stream), frames, self->_clock.now() + self->_latencyNs);
}
