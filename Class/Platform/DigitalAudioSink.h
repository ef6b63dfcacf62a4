#pragma once
// Where passed-through sound goes: an output that takes IEC 61937 bursts as
// 16-bit stereo samples at the stream's sample rate and pulls one 6144-byte
// block (1536 frames) per cycle through a render callback on a thread of its
// own. PulseDigitalAudioSink is the sound server's pass-through stream;
// SdlDigitalAudioSink serves SDL's drivers (its disk writer in tests, an
// ALSA "hdmi:AES0=0x06" device named by AUDIODEV); the tests have a sink of
// their own, whose blocks they pull by hand.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class DigitalAudioSink {
public:
    enum class Encoding { Ac3, Dts };
    struct Format {
        int sampleRate = 0;
        Encoding encoding = Encoding::Ac3;
    };
    static constexpr size_t blockBytes = 6144;

    // Fills one block of `bytes` bytes; `hostTime` is the host clock (ns) at
    // which it will be heard. It must neither allocate nor wait long.
    using Render = std::function<void(uint8_t *block, size_t bytes, uint64_t hostTime)>;

    virtual ~DigitalAudioSink() = default;

    // Looks the output device up and prepares it; false when it cannot take
    // that format.
    virtual bool open(const Format &format, Render render) = 0;
    // The device's byte order for 16-bit words (valid after open).
    virtual bool bigEndian() const = 0;
    virtual bool start() = 0;
    // When it returns the render callback has finished.
    virtual void stop() = 0;
    virtual void close() = 0;
};

using DigitalAudioSinkFactory = std::function<std::unique_ptr<DigitalAudioSink>()>;

class HostClock;

// The usual pass-through sink on `clock`: unless SDL_AUDIODRIVER names a
// driver, the sound server's stream when a server answers; else an
// SdlDigitalAudioSink.
std::unique_ptr<DigitalAudioSink> makeDefaultDigitalAudioSink(const HostClock &clock);
