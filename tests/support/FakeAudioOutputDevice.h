#pragma once
// An AudioOutputDevice for tests: its level and digital capability are what
// the test sets; change() calls the listener as the device's thread would.
#include "Platform/AudioOutputDevice.h"

#include <atomic>
#include <mutex>

class FakeAudioOutputDevice final : public AudioOutputDevice {
public:
    std::optional<float> volume() override;
    bool setVolume(float volume) override;
    bool supportsDigital() override { return _digital; }
    void setChangeListener(std::function<void()> listener) override;

    // The level a reading gives; none makes readings and writes fail.
    void setLevel(std::optional<float> level);
    std::optional<float> level() const;
    void setDigital(bool digital) { _digital = digital; }
    // Tells the listener (on the calling thread) that the device changed.
    void change();
    int writes() const { return _writes; }

private:
    mutable std::mutex _mutex;
    std::optional<float> _level = 0.5f;
    std::atomic<bool> _digital{false};
    std::atomic<int> _writes{0};
    std::function<void()> _listener;
};
