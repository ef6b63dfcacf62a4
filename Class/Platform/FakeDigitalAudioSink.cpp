/*
 * Acts as a pass-through device without a thread: open keeps the callback, start succeeds only
 * while there is one, and pull runs it for one full block.
 */
#include "Platform/FakeDigitalAudioSink.h"

#include "Platform/HostClock.h"

FakeDigitalAudioSink::FakeDigitalAudioSink(const HostClock &clock, double latencySeconds, bool bigEndian)
    : _clock(clock), _latencyNs(uint64_t(latencySeconds * HostClock::ticksPerSecond)), _bigEndian(bigEndian)
{
}

bool FakeDigitalAudioSink::open(const Format &format, Render render)
{
    if (_refusesToOpen)
        return false;
    _format = format;
    _render = std::move(render);
    return true;
}

bool FakeDigitalAudioSink::start()
{
    _running = isOpen();
    return _running;
}

void FakeDigitalAudioSink::stop()
{
    _running = false;
}

void FakeDigitalAudioSink::close()
{
    stop();
    _render = nullptr;
}

const std::vector<uint8_t> &FakeDigitalAudioSink::pull()
{
    // The 0xAA filler makes bytes the callback did not write recognisable.
    _block.assign(_running ? blockBytes : 0, 0xAA);
    if (_running) {
        _render(_block.data(), _block.size(), _clock.now() + _latencyNs);
        // The record spans stop, close and a new open; nothing here empties it.
        _written.insert(_written.end(), _block.begin(), _block.end());
    }
    return _block;
}
