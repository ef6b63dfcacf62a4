/*
 * Reads and sets the default sink's volume, tells whether it takes encoded audio, and reports
 * changes. PulseAudio's threaded main loop runs the callbacks on its own thread; the calling
 * thread sends a request under the loop's lock and sleeps in waitFor() until the callback has
 * filled in the answer and signalled. Loop and connection are made at first need by isConnected()
 * and renewed there when the server has gone. Because the public calls wait for the loop thread,
 * they must not be made from it.
 */
#include "Platform/PulseAudioOutputDevice.h"

#include "Platform/SystemLog.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>

// Filled by two callbacks in turn: the server's answer gives the name, the sink's answer the rest.
// found stays false when no sink of that name answers.
struct PulseAudioOutputDevice::DefaultSink {
    std::string name;
    pa_cvolume volume{};
    bool found = false;
    bool digital = false;
};

namespace {

// The main loop's lock for one scope.
class MainloopLock {
public:
    explicit MainloopLock(pa_threaded_mainloop *mainloop) : _mainloop(mainloop) { pa_threaded_mainloop_lock(_mainloop); }
    ~MainloopLock() { pa_threaded_mainloop_unlock(_mainloop); }
    MainloopLock(const MainloopLock &) = delete;
    MainloopLock &operator=(const MainloopLock &) = delete;

private:
    pa_threaded_mainloop *_mainloop;
};

// What a callback needs to deliver its result. It lives on the waiting caller's stack, which is
// valid because waitFor() returns after the operation has ended.
struct Reply {
    pa_threaded_mainloop *mainloop;
    void *data;
};

// Wakes the waiting threads without telling them why, so each wait sits in a loop that checks its
// own condition.
void signalMainloop(pa_threaded_mainloop *mainloop)
{
    pa_threaded_mainloop_signal(mainloop, 0);
}

bool isDigitalEncoding(pa_encoding_t encoding)
{
    return encoding == PA_ENCODING_AC3_IEC61937 || encoding == PA_ENCODING_EAC3_IEC61937;
}

}

PulseAudioOutputDevice::PulseAudioOutputDevice() = default;

PulseAudioOutputDevice::~PulseAudioOutputDevice()
{
    disconnect();
}

void PulseAudioOutputDevice::disconnect()
{
    if (!_mainloop)
        return;
    // Stopped first, and without holding the lock: the loop thread may need it to finish. Once it
    // has ended, no callback can run and the context is released without locking.
    pa_threaded_mainloop_stop(_mainloop);
    if (_context) {
        pa_context_disconnect(_context);
        pa_context_unref(_context);
        _context = nullptr;
    }
    pa_threaded_mainloop_free(_mainloop);
    _mainloop = nullptr;
}

// The caller holds the loop's lock. After a failure the context may remain, and the next call
// replaces it.
bool PulseAudioOutputDevice::connectLocked()
{
    if (_context && pa_context_get_state(_context) == PA_CONTEXT_READY)
        return true;
    if (_context) {
        // The server went away: a new connection, so that a restarted
        // server is found again.
        pa_context_set_state_callback(_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(_context, nullptr, nullptr);
        // Both callbacks are off by now, so dropping the old connection reports no change to the
        // listener.
        pa_context_disconnect(_context);
        pa_context_unref(_context);
        _context = nullptr;
    }
    _context = pa_context_new(pa_threaded_mainloop_get_api(_mainloop), "Zelvik");
    if (!_context)
        return false;
    // Set before connecting: without it no state change would wake the wait below.
    pa_context_set_state_callback(
        _context, [](pa_context *, void *mainloop) { signalMainloop(static_cast<pa_threaded_mainloop *>(mainloop)); },
        _mainloop);
    if (pa_context_connect(_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
        return false;
    for (;;) {
        const pa_context_state_t state = pa_context_get_state(_context);
        if (state == PA_CONTEXT_READY)
            break;
        // Failed or terminated: no further change would come to wait for.
        if (!PA_CONTEXT_IS_GOOD(state))
            return false;
        // Gives up the lock while sleeping, so the loop thread can advance the connection.
        pa_threaded_mainloop_wait(_mainloop);
    }
    pa_context_set_subscribe_callback(
        _context,
        [](pa_context *, pa_subscription_event_type_t, uint32_t, void *self) {
            static_cast<PulseAudioOutputDevice *>(self)->deviceChanged();
        },
        this);
    // Sink events cover volume changes, server events a switch of the default sink.
    const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SINK | PA_SUBSCRIPTION_MASK_SERVER);
    if (pa_operation *operation = pa_context_subscribe(_context, mask, nullptr, nullptr))
        pa_operation_unref(operation);
    return true;
}

bool PulseAudioOutputDevice::isConnected()
{
    if (!_mainloop) {
        _mainloop = pa_threaded_mainloop_new();
        if (!_mainloop || pa_threaded_mainloop_start(_mainloop) < 0) {
            zLog("audio device: the PulseAudio client loop did not start");
            if (_mainloop)
                pa_threaded_mainloop_free(_mainloop);
            _mainloop = nullptr;
            return false;
        }
    }
    MainloopLock lock(_mainloop);
    return connectLocked();
}

void PulseAudioOutputDevice::waitFor(pa_operation *operation)
{
    // No operation means the request could not be sent; the result then keeps its starting value.
    if (!operation)
        return;
    // A lost connection ends the wait too: its state callback signals, and the operation is
    // cancelled.
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING)
        pa_threaded_mainloop_wait(_mainloop);
    pa_operation_unref(operation);
}

bool PulseAudioOutputDevice::readDefaultSink(DefaultSink &sink)
{
    if (!isConnected())
        return false;
    // isConnected() has released its own lock; this one spans both requests, apart from the waits.
    MainloopLock lock(_mainloop);
    Reply reply{_mainloop, &sink};
    waitFor(pa_context_get_server_info(
        _context,
        [](pa_context *, const pa_server_info *info, void *data) {
            auto *r = static_cast<Reply *>(data);
            if (info && info->default_sink_name)
                static_cast<DefaultSink *>(r->data)->name = info->default_sink_name;
            signalMainloop(r->mainloop);
        },
        &reply));
    if (sink.name.empty())
        return false;
    waitFor(pa_context_get_sink_info_by_name(
        _context, sink.name.c_str(),
        [](pa_context *, const pa_sink_info *info, int eol, void *data) {
            auto *r = static_cast<Reply *>(data);
            // The callback comes once with the sink and again to mark the end of the list, where
            // info holds nothing.
            if (eol == 0 && info) {
                auto *found = static_cast<DefaultSink *>(r->data);
                found->found = true;
                found->volume = info->volume;
                for (uint8_t i = 0; i < info->n_formats; ++i)
                    found->digital = found->digital || isDigitalEncoding(info->formats[i]->encoding);
            }
            signalMainloop(r->mainloop);
        },
        &reply));
    return sink.found;
}

std::optional<float> PulseAudioOutputDevice::volume()
{
    DefaultSink sink;
    if (!readDefaultSink(sink) || sink.volume.channels == 0)
        return std::nullopt;
    // Averaged over the channels: 32768 and 65536 give 49152, which is 0.75 of the norm 65536.
    // Amplification above the norm reads as 1.
    return std::clamp(float(double(pa_cvolume_avg(&sink.volume)) / PA_VOLUME_NORM), 0.0f, 1.0f);
}

bool PulseAudioOutputDevice::setVolume(float volume)
{
    // Read first for the sink's name and its number of channels, which the new level must match.
    DefaultSink sink;
    if (!readDefaultSink(sink) || sink.volume.channels == 0)
        return false;
    pa_cvolume level;
    // Each channel gets the same level; 0.5 becomes 32768.
    pa_cvolume_set(&level, sink.volume.channels,
                   pa_volume_t(std::lround(std::clamp(volume, 0.0f, 1.0f) * double(PA_VOLUME_NORM))));
    MainloopLock lock(_mainloop);
    bool written = false;
    Reply reply{_mainloop, &written};
    waitFor(pa_context_set_sink_volume_by_name(
        _context, sink.name.c_str(), &level,
        [](pa_context *, int success, void *data) {
            auto *r = static_cast<Reply *>(data);
            *static_cast<bool *>(r->data) = success != 0;
            signalMainloop(r->mainloop);
        },
        &reply));
    return written;
}

bool PulseAudioOutputDevice::supportsDigital()
{
    DefaultSink sink;
    return readDefaultSink(sink) && sink.digital;
}

void PulseAudioOutputDevice::setChangeListener(std::function<void()> listener)
{
    {
        // Released before connecting. Callbacks take this mutex while the loop's lock is held, so
        // holding it while asking for the loop's lock could leave both threads waiting for each
        // other.
        std::lock_guard lock(_listenerMutex);
        _listener = std::move(listener);
    }
    // Connected now, so that changes are reported from here on.
    isConnected();
}

void PulseAudioOutputDevice::deviceChanged()
{
    // Runs on the loop thread with the mutex held, so a replaced listener is no longer running
    // once setChangeListener() returns. The listener should hand its work to another thread:
    // volume() called from here would wait for the very thread it runs on.
    std::lock_guard lock(_listenerMutex);
    if (_listener)
        _listener();
}
