#pragma once
// A DigitalAudioSink on a PulseAudio pass-through stream: the default sink
// (looked up by the server at every open) takes the bursts undecoded as
// PA_ENCODING_AC3_IEC61937 or PA_ENCODING_DTS_IEC61937 at the stream's
// rate. The stream asks for data on the client library's thread, one block
// at a time; open fails when no server runs or the sink refuses the format.
#include "Platform/DigitalAudioSink.h"

#include <atomic>
#include <vector>

class HostClock;
struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

class PulseDigitalAudioSink final : public DigitalAudioSink {
public:
    explicit PulseDigitalAudioSink(const HostClock &clock);
    ~PulseDigitalAudioSink() override;
    PulseDigitalAudioSink(const PulseDigitalAudioSink &) = delete;
    PulseDigitalAudioSink &operator=(const PulseDigitalAudioSink &) = delete;

    bool open(const Format &format, Render render) override;
    bool bigEndian() const override { return false; }
    bool start() override;
    void stop() override;
    void close() override;

private:
    void write(size_t bytes);
    bool cork(bool corked);

    const HostClock &_clock;
    Render _render;
    pa_threaded_mainloop *_mainloop = nullptr;
    pa_context *_context = nullptr;
    pa_stream *_stream = nullptr;
    std::vector<uint8_t> _block;
    uint64_t _latencyNs = 0;
    bool _running = false;  // guarded by the main loop's lock
};
