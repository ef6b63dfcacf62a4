#pragma once
// What the fake analog and pass-through sinks share: nothing plays by
// itself; the test pulls buffers by hand, each stamped with the given clock
// plus a fixed latency. `Sink` is the interface faked (AudioSink or
// DigitalAudioSink), with its Format and Render types.
#include "Platform/HostClock.h"

#include <cstdint>
#include <utility>

template <class Sink>
class FakeSink : public Sink {
public:
    using Format = typename Sink::Format;
    using Render = typename Sink::Render;

    FakeSink(const HostClock &clock, double latencySeconds)
        : _clock(clock), _latencyNs(uint64_t(latencySeconds * HostClock::ticksPerSecond))
    {
    }

    bool open(const Format &format, Render render) override
    {
        if (_refusesToOpen)
            return false;
        _format = format;
        _render = std::move(render);
        return true;
    }
    bool start() override
    {
        _running = isOpen();
        return _running;
    }
    void stop() override { _running = false; }
    void close() override
    {
        stop();
        _render = nullptr;
    }

    bool isOpen() const { return bool(_render); }
    bool isRunning() const { return _running; }
    const Format &format() const { return _format; }

    // Makes open() fail, as a device that rejects every format would.
    void setRefusesToOpen(bool refuses) { _refusesToOpen = refuses; }

protected:
    // The host time a buffer pulled now is heard at.
    uint64_t pullHostTime() const { return _clock.now() + _latencyNs; }
    const Render &render() const { return _render; }

private:
    const HostClock &_clock;
    uint64_t _latencyNs;
    Format _format;
    Render _render;
    bool _running = false;
    bool _refusesToOpen = false;
};
