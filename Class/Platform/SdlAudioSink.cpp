/*
 * Plays the float frames of a render callback through an SdlAudioDevice, telling the callback the
 * host time at which its first frame will be heard.
 */
#include "Platform/SdlAudioSink.h"

#include "Platform/HostClock.h"

SdlAudioSink::SdlAudioSink(const HostClock &clock) : _clock(clock) {}

int SdlAudioSink::bufferFrames(int sampleRate)
{
    constexpr int fewestFrames = 256;
    const double wanted = sampleRate * 0.02;
    // At 96 kHz 20 ms are 1920 frames, so 256 doubles three times to 2048.
    int frames = fewestFrames;
    while (frames < wanted)
        frames *= 2;
    return frames;
}

SdlAudioSink::~SdlAudioSink()
{
    close();
}

bool SdlAudioSink::open(const Format &format, Render render)
{
    close();
    SDL_AudioSpec wanted{};
    wanted.freq = format.sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = Uint8(format.channels);
    wanted.samples = Uint16(bufferFrames(format.sampleRate));
    wanted.callback = &SdlAudioSink::callback;
    wanted.userdata = this;
    if (!_device.open(wanted, "audio output"))
        return false;
    // SDL opens a device paused, so no callback runs before these fields are set.
    _render = std::move(render);
    _channels = format.channels;
    return true;
}

bool SdlAudioSink::start()
{
    return _device.start();
}

void SdlAudioSink::stop()
{
    _device.stop();
}

void SdlAudioSink::close()
{
    // Closed first, since a running callback still calls _render.
    _device.close();
    _render = nullptr;
}

double SdlAudioSink::latency() const
{
    return double(_device.latencyNs()) / HostClock::ticksPerSecond;
}

void SdlAudioSink::callback(void *sink, Uint8 *stream, int length)
{
    auto *self = static_cast<SdlAudioSink *>(sink);
    // SDL counts bytes: 8192 of them are 2048 floats, or 1024 stereo frames.
    const int frames = length / int(sizeof(float)) / self->_channels;
    self->_render(reinterpret_cast<float *>(stream), frames, self->_clock.now() + self->_device.latencyNs());
}
