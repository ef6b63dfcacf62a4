#pragma once
// An AudioSink for tests: nothing plays by itself; pull() runs the render
// callback once, stamped with the given clock plus a fixed latency, and keeps
// the samples it produced.
#include "Platform/AudioSink.h"
#include "support/FakeSink.h"

#include <vector>

class FakeAudioSink final : public FakeSink<AudioSink> {
public:
    using FakeSink::FakeSink;

    // Renders one buffer of `frames` frames when started and returns it
    // (interleaved); an empty buffer when the sink is not running.
    const std::vector<float> &pull(int frames);

    bool opensBesideOthers() const override { return _opensBesideOthers; }
    // Makes it a sink whose device plays alone.
    void setOpensAlone() { _opensBesideOthers = false; }

private:
    std::vector<float> _buffer;
    bool _opensBesideOthers = true;
};
