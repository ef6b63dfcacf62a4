#pragma once
// A DigitalAudioSink on an SDL2 audio device: 16-bit little-endian stereo at
// the stream's rate, 1536 frames a callback, no conversion allowed. The
// default device is looked up at every open. With SDL's disk driver the
// output file holds exactly the bursts; on ALSA, a device such as
// "hdmi:AES0=0x06" (the non-audio bit) named by AUDIODEV takes them as they
// are.
#include "Platform/DigitalAudioSink.h"

#include "Platform/SdlAudioDevice.h"

class HostClock;

class SdlDigitalAudioSink final : public DigitalAudioSink {
public:
    explicit SdlDigitalAudioSink(const HostClock &clock);
    ~SdlDigitalAudioSink() override;

    bool open(const Format &format, Render render) override;
    bool bigEndian() const override { return false; }
    bool start() override;
    void stop() override;
    void close() override;

private:
    static void callback(void *sink, Uint8 *stream, int length);

    const HostClock &_clock;
    Render _render;
    SdlAudioDevice _device;
};
