/*
 * Passes the byte blocks of a render callback unchanged to an SdlAudioDevice, each with the host
 * time at which its first frame is heard.
 */
#include "Platform/SdlDigitalAudioSink.h"

#include "Platform/HostClock.h"

SdlDigitalAudioSink::SdlDigitalAudioSink(const HostClock &clock) : _clock(clock) {}

SdlDigitalAudioSink::~SdlDigitalAudioSink()
{
    close();
}

bool SdlDigitalAudioSink::open(const Format &format, Render render)
{
    close();
    SDL_AudioSpec wanted{};
    wanted.freq = format.sampleRate;
    wanted.format = AUDIO_S16LSB;
    wanted.channels = 2;
    // SDL counts frames, and one of two 16-bit samples takes 4 bytes: 6144 bytes make 1536 frames.
    wanted.samples = Uint16(blockBytes / 4);
    wanted.callback = &SdlDigitalAudioSink::callback;
    wanted.userdata = this;
    if (!_device.open(wanted, "digital audio output"))
        return false;
    _render = std::move(render);
    return true;
}

bool SdlDigitalAudioSink::start()
{
    return _device.start();
}

void SdlDigitalAudioSink::stop()
{
    _device.stop();
}

void SdlDigitalAudioSink::close()
{
    // The callback uses _render, so the device goes first.
    _device.close();
    _render = nullptr;
}

void SdlDigitalAudioSink::callback(void *sink, Uint8 *stream, int length)
{
    auto *self = static_cast<SdlDigitalAudioSink *>(sink);
    self->_render(stream, size_t(length), self->_clock.now() + self->_device.latencyNs());
}
