#pragma once
// A DigitalAudioSink for tests: nothing plays by itself; pull() runs the
// render callback for one block, stamped with the given clock plus a fixed
// latency, and keeps every block it was given.
#include "Platform/DigitalAudioSink.h"
#include "support/FakeSink.h"

#include <vector>

class FakeDigitalAudioSink final : public FakeSink<DigitalAudioSink> {
public:
    FakeDigitalAudioSink(const HostClock &clock, double latencySeconds, bool bigEndian = false)
        : FakeSink(clock, latencySeconds), _bigEndian(bigEndian)
    {
    }

    bool bigEndian() const override { return _bigEndian; }

    // Renders one block when started and returns it; empty when not running.
    const std::vector<uint8_t> &pull();
    // Every block pulled so far, one after the other.
    const std::vector<uint8_t> &written() const { return _written; }

private:
    bool _bigEndian;
    std::vector<uint8_t> _block;
    std::vector<uint8_t> _written;
};
