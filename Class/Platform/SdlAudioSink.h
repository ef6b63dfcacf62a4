#pragma once
// An AudioSink on an SDL2 audio device in callback mode. The driver is SDL's
// choice (SDL_AUDIODRIVER): the machine's output, or "disk", which writes
// exactly what the callback produced into the file SDL_DISKAUDIOFILE names.
#include "Platform/AudioSink.h"

#include "Platform/SdlAudioDevice.h"

class HostClock;

class SdlAudioSink final : public AudioSink {
public:
    // Frames per device buffer asked of SDL at a sample rate: the fewest, in
    // a power of two, that last 20 ms (1024 at 44.1 and 48 kHz, 256 at the
    // recorder's 8 kHz, where 1024 would be 128 ms between callbacks). SDL
    // converts to whatever the hardware needs, so the render callback always
    // gets this many.
    static int bufferFrames(int sampleRate);

    explicit SdlAudioSink(const HostClock &clock);
    ~SdlAudioSink() override;

    bool opensBesideOthers() const override { return SdlAudioDevice::opensBesideOthers(); }
    bool open(const Format &format, Render render) override;
    bool start() override;
    void stop() override;
    void close() override;

    // Seconds between a callback and the moment its first frame is heard:
    // one device buffer.
    double latency() const;

private:
    static void callback(void *sink, Uint8 *stream, int length);

    const HostClock &_clock;
    Render _render;
    SdlAudioDevice _device;
    int _channels = 0;
};
