/*
 * Plays encoded audio bursts through a PulseAudio stream without decoding them. open() builds a
 * threaded main loop, a context and a corked stream, blocking until the server accepts or refuses;
 * start() and stop() then uncork and cork that stream. The server's requests reach write() on the
 * library's thread, which fills one reused block from the renderer or with silence. While the loop
 * runs, its lock guards the running flag that both threads use.
 */
#include "Platform/PulseDigitalAudioSink.h"

#include "Platform/HostClock.h"
#include "Platform/SystemLog.h"

#include <pulse/pulseaudio.h>

namespace {

void signalLoop(void *mainloop)
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop *>(mainloop), 0);
}

// Blocks of output the server holds: enough to ride out a busy moment.
constexpr uint32_t bufferedBlocks = 4;

}

PulseDigitalAudioSink::PulseDigitalAudioSink(const HostClock &clock) : _clock(clock), _block(blockBytes) {}

PulseDigitalAudioSink::~PulseDigitalAudioSink()
{
    close();
}

bool PulseDigitalAudioSink::open(const Format &format, Render render)
{
    close();
    _mainloop = pa_threaded_mainloop_new();
    if (!_mainloop || pa_threaded_mainloop_start(_mainloop) < 0) {
        close();
        return false;
    }
    pa_threaded_mainloop_lock(_mainloop);
    bool ready = false;
    _context = pa_context_new(pa_threaded_mainloop_get_api(_mainloop), "Zelvik");
    if (_context) {
        pa_context_set_state_callback(_context, [](pa_context *, void *loop) { signalLoop(loop); }, _mainloop);
        if (pa_context_connect(_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
            pa_context_state_t state;
            // The wait gives up the lock while it sleeps, and the state callback's signal wakes
            // it. A failed or terminated context no longer counts as good, so the loop ends
            // instead of waiting for readiness that cannot come.
            while ((state = pa_context_get_state(_context)) != PA_CONTEXT_READY && PA_CONTEXT_IS_GOOD(state))
                pa_threaded_mainloop_wait(_mainloop);
            ready = state == PA_CONTEXT_READY;
        }
    }
    if (ready) {
        pa_format_info *info = pa_format_info_new();
        info->encoding = format.encoding == Encoding::Dts ? PA_ENCODING_DTS_IEC61937 : PA_ENCODING_AC3_IEC61937;
        pa_format_info_set_rate(info, format.sampleRate);
        pa_format_info_set_channels(info, 2);
        _stream = pa_stream_new_extended(_context, "Zelvik pass-through", &info, 1, nullptr);
        pa_format_info_free(info);
        ready = false;
        if (_stream) {
            pa_stream_set_state_callback(_stream, [](pa_stream *, void *loop) { signalLoop(loop); }, _mainloop);
            pa_stream_set_write_callback(
                _stream, [](pa_stream *, size_t bytes, void *sink) { static_cast<PulseDigitalAudioSink *>(sink)->write(bytes); },
                this);
            pa_buffer_attr attributes;
            attributes.maxlength = uint32_t(-1);
            // The target length and the latency computed at the end of open() must describe the
            // same amount. At 4 bytes a frame, 19200 bytes held would be 4800 frames, or 0.1 s at
            // 48000 Hz.
            attributes.tlength = uint32_t(blockBytes) * bufferedBlocks;
            attributes.prebuf = uint32_t(blockBytes);
            attributes.minreq = uint32_t(blockBytes);
            attributes.fragsize = uint32_t(-1);
            const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
            if (pa_stream_connect_playback(_stream, nullptr, &attributes, flags, nullptr, nullptr) >= 0) {
                pa_stream_state_t state;
                while ((state = pa_stream_get_state(_stream)) != PA_STREAM_READY && PA_STREAM_IS_GOOD(state))
                    pa_threaded_mainloop_wait(_mainloop);
                ready = state == PA_STREAM_READY;
            }
        }
    }
    // Stopping the loop's thread with the lock held would deadlock, so the lock is released before
    // close() can run.
    pa_threaded_mainloop_unlock(_mainloop);
    if (!ready) {
        zLog("digital audio output: the sound server takes no %s pass-through stream at %d Hz",
             format.encoding == Encoding::Dts ? "DTS" : "AC-3", format.sampleRate);
        close();
        return false;
    }
    // write() may already be answering requests, but it reads the renderer and the latency only
    // after start() has set the running flag, so both can be set here without the lock.
    _render = std::move(render);
    // A block is heard once the blocks the server holds before it have played.
    _latencyNs = uint64_t(double(bufferedBlocks * blockBytes / 4) / format.sampleRate * HostClock::ticksPerSecond);
    return true;
}

void PulseDigitalAudioSink::write(size_t bytes)
{
    // On the client library's thread, its lock held.
    for (; bytes >= blockBytes; bytes -= blockBytes) {
        if (_running)
            _render(_block.data(), blockBytes, _clock.now() + _latencyNs);
        else
            std::fill(_block.begin(), _block.end(), uint8_t(0));
        // Without a free callback the library copies the data, so the block can be refilled at
        // once. A request for two and a half blocks gets two writes.
        if (pa_stream_write(_stream, _block.data(), blockBytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
            return;
    }
}

bool PulseDigitalAudioSink::cork(bool corked)
{
    if (!_stream)
        return false;
    pa_threaded_mainloop_lock(_mainloop);
    // The flag changes before the wait below lets the library's thread in, so requests served
    // meanwhile already get rendered data on a start and silence on a stop.
    _running = !corked;
    pa_operation *operation =
        pa_stream_cork(_stream, corked ? 1 : 0, [](pa_stream *, int, void *loop) { signalLoop(loop); }, _mainloop);
    while (operation && pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(_mainloop);
    if (operation)
        pa_operation_unref(operation);
    pa_threaded_mainloop_unlock(_mainloop);
    return true;
}

bool PulseDigitalAudioSink::start()
{
    return cork(false);
}

void PulseDigitalAudioSink::stop()
{
    // The render runs with the loop's lock held, so none runs once this returns.
    cork(true);
}

void PulseDigitalAudioSink::close()
{
    // The thread stops first: after that no callback can run, and the stream, context and loop can
    // be released without the lock, each before the object it depends on.
    if (_mainloop)
        pa_threaded_mainloop_stop(_mainloop);
    if (_stream) {
        pa_stream_disconnect(_stream);
        pa_stream_unref(_stream);
        _stream = nullptr;
    }
    if (_context) {
        pa_context_disconnect(_context);
        pa_context_unref(_context);
        _context = nullptr;
    }
    if (_mainloop) {
        pa_threaded_mainloop_free(_mainloop);
        _mainloop = nullptr;
    }
    _running = false;
    _render = nullptr;
}
