#pragma once
// The system's default audio output device, as the application's volume and
// digital-output logic sees it: its level (0 to 1), whether it takes
// IEC 61937 (AC-3) bursts, and a change callback. PulseAudioOutputDevice
// asks the sound server (PipeWire serves the same protocol); tests set a
// device of their own with setAudioOutputDeviceFactory. Every query looks
// the default device up again, so a device that changed is the one
// answered for.
#include <functional>
#include <memory>
#include <optional>

class AudioOutputDevice {
public:
    virtual ~AudioOutputDevice() = default;

    // The default device's level, 0 to 1; none when it cannot be read.
    virtual std::optional<float> volume() = 0;
    // Sets the level of every channel; false when nothing was written.
    virtual bool setVolume(float volume) = 0;
    // Whether the default device offers an IEC 61937 AC-3 format; false
    // when there is no device or it cannot be asked.
    virtual bool supportsDigital() = 0;
    // Called on the device's own thread whenever the default device, its
    // formats or the server changed. Set once, before the first change.
    virtual void setChangeListener(std::function<void()> listener) = 0;
};

using AudioOutputDeviceFactory = std::function<std::unique_ptr<AudioOutputDevice>()>;

// The device the application controller uses: the factory set here, or a
// PulseAudioOutputDevice.
std::unique_ptr<AudioOutputDevice> makeAudioOutputDevice();
void setAudioOutputDeviceFactory(AudioOutputDeviceFactory factory);
