#pragma once
// A DigitalAudioSink for tests: nothing plays by itself; pull() runs the
// render callback for one block, stamped with the given clock plus a fixed
// latency, and keeps every block it was given.
#include "Platform/DigitalAudioSink.h"

#include <vector>

class HostClock;

class FakeDigitalAudioSink final : public DigitalAudioSink {
public:
    FakeDigitalAudioSink(const HostClock &clock, double latencySeconds, bool bigEndian = false);

    bool open(const Format &format, Render render) override;
    bool bigEndian() const override { return _bigEndian; }
    bool start() override;
    void stop() override;
    void close() override;

    // Renders one block when started and returns it; empty when not running.
    const std::vector<uint8_t> &pull();
    // Every block pulled so far, one after the other.
    const std::vector<uint8_t> &written() const { return _written; }

    bool isOpen() const { return bool(_render); }
    bool isRunning() const { return _running; }
    const Format &format() const { return _format; }
    void setRefusesToOpen(bool refuses) { _refusesToOpen = refuses; }

private:
    const HostClock &_clock;
    uint64_t _latencyNs;
    bool _bigEndian;
    Format _format;
    Render _render;
    std::vector<uint8_t> _block;
    std::vector<uint8_t> _written;
    bool _running = false;
    bool _refusesToOpen = false;
};
