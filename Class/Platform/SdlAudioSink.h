#pragma once
// An AudioSink on an SDL2 audio device in callback mode. The driver is SDL's
// choice (SDL_AUDIODRIVER): the machine's output, or "disk", which writes
// exactly what the callback produced into the file SDL_DISKAUDIOFILE names.
#include "Platform/AudioSink.h"

#include "Platform/SdlAudioDevice.h"

class HostClock;

class SdlAudioSink final : public AudioSink {
public:
    // Frames per device buffer asked of SDL; SDL converts to whatever the
    // hardware needs, so the render callback always gets this many.
    static constexpr int bufferFrames = 1024;

    explicit SdlAudioSink(const HostClock &clock);
    ~SdlAudioSink() override;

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
