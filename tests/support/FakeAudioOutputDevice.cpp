/*
 * Keeps a volume level in memory behind a mutex, so that the test and the code under test may use
 * it from different threads. A missing level makes setVolume fail without counting a write.
 */
#include "support/FakeAudioOutputDevice.h"

std::optional<float> FakeAudioOutputDevice::volume()
{
    std::lock_guard lock(_mutex);
    return _level;
}

bool FakeAudioOutputDevice::setVolume(float volume)
{
    std::lock_guard lock(_mutex);
    if (!_level)
        return false;
    _level = volume;
    ++_writes;
    return true;
}

void FakeAudioOutputDevice::setChangeListener(std::function<void()> listener)
{
    std::lock_guard lock(_mutex);
    _listener = std::move(listener);
}

void FakeAudioOutputDevice::setLevel(std::optional<float> level)
{
    std::lock_guard lock(_mutex);
    _level = level;
}

std::optional<float> FakeAudioOutputDevice::level() const
{
    std::lock_guard lock(_mutex);
    return _level;
}

void FakeAudioOutputDevice::change()
{
    // Copied under the lock but called outside it: a listener that reads the volume would
    // otherwise deadlock on the mutex.
    std::function<void()> listener;
    {
        std::lock_guard lock(_mutex);
        listener = _listener;
    }
    if (listener)
        listener();
}
