#pragma once
// The default output device through the PulseAudio client library (a
// PipeWire server answers it too). The server's default sink is looked up
// at every query; its level is the mean of its channels; it is digital when
// one of its formats is an IEC 61937 AC-3 encoding. Changes of sinks and of
// the server (a new default sink) reach the listener on the library's
// thread. Without a server every query fails and nothing is reported.
#include "Platform/AudioOutputDevice.h"

#include <mutex>
#include <string>

struct pa_context;
struct pa_operation;
struct pa_threaded_mainloop;

class PulseAudioOutputDevice final : public AudioOutputDevice {
public:
    PulseAudioOutputDevice();
    ~PulseAudioOutputDevice() override;
    PulseAudioOutputDevice(const PulseAudioOutputDevice &) = delete;
    PulseAudioOutputDevice &operator=(const PulseAudioOutputDevice &) = delete;

    std::optional<float> volume() override;
    bool setVolume(float volume) override;
    bool supportsDigital() override;
    void setChangeListener(std::function<void()> listener) override;

    // Whether a server answers now (connecting when needed).
    bool isConnected();

private:
    struct DefaultSink;
    // Connects when not connected; true when the context is ready. The
    // main loop's lock is held by the caller.
    bool connectLocked();
    void disconnect();
    // Waits, lock held, until the operation is done or cancelled.
    void waitFor(pa_operation *operation);
    bool readDefaultSink(DefaultSink &sink);
    void deviceChanged();

    pa_threaded_mainloop *_mainloop = nullptr;
    pa_context *_context = nullptr;
    std::mutex _listenerMutex;
    std::function<void()> _listener;
};
