#pragma once
// Where analog sound goes: a device that pulls 32-bit float samples,
// interleaved, through a render callback on a thread of its own:
// SdlAudioSink (the machine's output, or SDL's disk and dummy drivers), or
// a sink of the tests', whose buffers they pull by hand.
#include <cstdint>
#include <functional>
#include <memory>

class AudioSink {
public:
    struct Format {
        int sampleRate = 0; // frames per second
        int channels = 0;   // samples per frame, 1 or 2
    };

    // Fills one buffer: `samples` holds frames x channels floats, interleaved.
    // `hostTime` is the host clock (ns) at which its first frame will be
    // heard: the time of the call plus the output latency. Runs on the sink's
    // thread; it must neither allocate nor wait.
    using Render = std::function<void(float *samples, int frames, uint64_t hostTime)>;

    virtual ~AudioSink() = default;

    // Whether it may open while the outputs opened before are still open or
    // closing (a sound server mixes them); otherwise its device is free only
    // once they are closed, and whoever opens it waits for that first.
    virtual bool opensBesideOthers() const = 0;
    // Prepares the device; false when it cannot play that format.
    virtual bool open(const Format &format, Render render) = 0;
    // Starts pulling buffers; false when the device does not start.
    virtual bool start() = 0;
    // Stops pulling; when it returns the render callback has finished and is
    // not called again until the next start.
    virtual void stop() = 0;
    // Releases the device (stopping it first). open may be called again.
    virtual void close() = 0;
};

// Makes a new sink; the FFmpeg engine is given one among its options.
using AudioSinkFactory = std::function<std::unique_ptr<AudioSink>()>;
