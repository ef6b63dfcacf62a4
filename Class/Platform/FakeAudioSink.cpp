/*
 * Acts as an audio device driven by the caller: open keeps the callback, start succeeds only while
 * there is one, and pull runs it on the calling thread.
 */
#include "Platform/FakeAudioSink.h"

#include "Platform/HostClock.h"

FakeAudioSink::FakeAudioSink(const HostClock &clock, double latencySeconds)
    : _clock(clock), _latencyNs(uint64_t(latencySeconds * HostClock::ticksPerSecond))
{
}

bool FakeAudioSink::open(const Format &format, Render render)
{
    if (_refusesToOpen)
        return false;
    _format = format;
    _render = std::move(render);
    return true;
}

bool FakeAudioSink::start()
{
    _running = isOpen();
    return _running;
}

void FakeAudioSink::stop()
{
    _running = false;
}

void FakeAudioSink::close()
{
    stop();
    _render = nullptr;
}

const std::vector<float> &FakeAudioSink::pull(int frames)
{
    // Filled with 1.0 rather than silence, so samples the callback leaves untouched can be
    // noticed.
    _buffer.assign(_running ? size_t(frames) * size_t(_format.channels) : 0, 1.0f);
    if (_running)
        _render(_buffer.data(), frames, _clock.now() + _latencyNs);
    return _buffer;
}
