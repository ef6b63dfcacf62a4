#pragma once
// An AudioSink for tests: nothing plays by itself; pull() runs the render
// callback once, stamped with the given clock plus a fixed latency, and keeps
// the samples it produced.
#include "Platform/AudioSink.h"

#include <vector>

class HostClock;

class FakeAudioSink final : public AudioSink {
public:
    FakeAudioSink(const HostClock &clock, double latencySeconds);

    bool open(const Format &format, Render render) override;
    bool start() override;
    void stop() override;
    void close() override;

    // Renders one buffer of `frames` frames when started and returns it
    // (interleaved); an empty buffer when the sink is not running.
    const std::vector<float> &pull(int frames);

    bool isOpen() const { return bool(_render); }
    bool isRunning() const { return _running; }
    const Format &format() const { return _format; }

    // Makes open() fail, as a device that rejects every format would.
    void setRefusesToOpen(bool refuses) { _refusesToOpen = refuses; }

private:
    const HostClock &_clock;
    uint64_t _latencyNs;
    Format _format;
    Render _render;
    std::vector<float> _buffer;
    bool _running = false;
    bool _refusesToOpen = false;
};
