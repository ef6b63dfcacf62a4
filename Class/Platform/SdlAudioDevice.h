#pragma once
// One open SDL2 audio device in callback mode, for the analog and the
// pass-through sinks alike: it starts SDL's audio subsystem for as long as
// the device is open, opens the default device with no format change
// allowed (SDL converts, so the callback sees exactly the format asked for),
// and pauses, resumes and closes it. Devices open and close on any thread.
#include <SDL2/SDL_audio.h>

#include <cstdint>

class SdlAudioDevice {
public:
    SdlAudioDevice() = default;
    SdlAudioDevice(const SdlAudioDevice &) = delete;
    SdlAudioDevice &operator=(const SdlAudioDevice &) = delete;
    ~SdlAudioDevice();

    // `wanted` holds the format, the callback and its user data; `what`
    // names the output in the log. False (logged) when SDL has no device
    // for it.
    bool open(const SDL_AudioSpec &wanted, const char *what);
    // Starts the callbacks; false when no device is open.
    bool start();
    // Pausing takes the device lock, so a running callback finishes first.
    void stop();
    void close();

    // Nanoseconds between a callback and the moment its first frame is
    // heard: one device buffer.
    uint64_t latencyNs() const { return _latencyNs; }

private:
    // Under the lock that open and close take.
    void closeDevice();

    SDL_AudioDeviceID _device = 0;
    uint64_t _latencyNs = 0;
    bool _subsystemStarted = false;
};
