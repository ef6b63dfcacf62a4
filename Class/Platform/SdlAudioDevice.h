#pragma once
// One open SDL2 audio device in callback mode, for the analog and the
// pass-through sinks alike: it starts SDL's audio subsystem for as long as
// the device is open, opens the default device with no format change
// allowed (SDL converts, so the callback sees exactly the format asked for),
// and pauses, resumes and closes it. Devices open and close on any thread.
// A sound server's driver (PulseAudio, PipeWire) plays the devices of one
// process side by side, so a device opens while another is closing (SDL's
// close waits about two buffers for the last ones to play). Other drivers
// open one device at a time: the dummy driver refuses a second, the disk
// driver would write both into one file, and an ALSA hardware device is
// busy until closed; there an open waits for a close in progress.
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

    // Starts SDL's audio and stops it again, so that what SDL does at its
    // first start in a process (loading its library, probing the drivers,
    // connecting to the desktop bus, for which libdbus forks a child to
    // launch a bus when none runs) is done before a device is opened. A
    // fork makes every page the process writes afterwards fault once more:
    // done ahead, that is not in the middle of an open. Slow: callers run
    // it off the window's thread.
    static void startAhead();

    // Whether a device opened now may play beside the ones still open or
    // closing: when none is, or SDL's driver mixes them.
    static bool opensBesideOthers();

    // Nanoseconds between a callback and the moment its first frame is
    // heard: one device buffer.
    uint64_t latencyNs() const { return _latencyNs; }

private:
    // Under the lock that open and close take, with no device open.
    void quitSubsystem();

    SDL_AudioDeviceID _device = 0;
    uint64_t _latencyNs = 0;
    bool _subsystemStarted = false;
};
