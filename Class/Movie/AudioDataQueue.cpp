#include "Movie/AudioDataQueue.h"

#include <algorithm>
#include <cstring>

AudioDataQueue::AudioDataQueue(uint32_t capacity) : _data(new uint8_t[capacity]), _capacity(capacity) {}

void AudioDataQueue::clear()
{
    std::lock_guard<std::mutex> lock(_mutex);
    _front = _rear = 0;
}

bool AudioDataQueue::isEmpty() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _front == _rear;
}

bool AudioDataQueue::isFull() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return (_rear + 1) % _capacity == _front;
}

int AudioDataQueue::bitRate() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _bitRate;
}

void AudioDataQueue::setBitRate(int bytesPerSecond)
{
    std::lock_guard<std::mutex> lock(_mutex);
    _bitRate = bytesPerSecond;
}

uint32_t AudioDataQueue::dataSize() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return dataSizeLocked();
}

uint32_t AudioDataQueue::freeSize() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _capacity - dataSizeLocked() - 1;
}

double AudioDataQueue::lastTime() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return _time;
}

bool AudioDataQueue::putData(const uint8_t *bytes, uint32_t size, double time)
{
    std::lock_guard<std::mutex> lock(_mutex);
    if (_capacity - dataSizeLocked() - 1 < size)
        return false;
    const uint32_t first = std::min(size, _capacity - _rear);
    std::memcpy(_data.get() + _rear, bytes, first);
    std::memcpy(_data.get(), bytes + first, size - first);
    _rear = (_rear + size) % _capacity;
    _time = time + double(size) / _bitRate;
    return true;
}

bool AudioDataQueue::getData(uint8_t *destination, uint32_t size, double *time)
{
    std::lock_guard<std::mutex> lock(_mutex);
    const uint32_t queued = dataSizeLocked();
    if (queued < size)
        return false;
    *time = _time - double(queued - size) / _bitRate;
    const uint32_t first = std::min(size, _capacity - _front);
    std::memcpy(destination, _data.get() + _front, first);
    std::memcpy(destination + first, _data.get(), size - first);
    _front = (_front + size) % _capacity;
    return true;
}

void AudioDataQueue::removeDataDuring(double seconds, int channels, double *time)
{
    std::lock_guard<std::mutex> lock(_mutex);
    const uint32_t frameBytes = uint32_t(channels) * 2;
    const double wanted = std::max(0.0, double(_bitRate) * seconds);
    uint32_t n = uint32_t(std::min<double>(wanted, dataSizeLocked()));
    n -= n % frameBytes;
    _front = (_front + n) % _capacity;
    *time = firstTimeLocked();
}

double AudioDataQueue::firstTime() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    return firstTimeLocked();
}

uint32_t AudioDataQueue::dataSizeLocked() const
{
    return (_rear + _capacity - _front) % _capacity;
}

double AudioDataQueue::firstTimeLocked() const
{
    return _time - double(dataSizeLocked()) / _bitRate;
}
