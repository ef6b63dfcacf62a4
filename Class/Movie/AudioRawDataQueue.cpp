/*
 * Collects bursts into fixed blocks and hands out only complete ones. putData fills the slot at
 * _rear, with _remnant counting the bytes already there, and moves _rear on when the slot is full;
 * the readers work from _front up to _rear, so they never see a partial block.
 */
#include "Movie/AudioRawDataQueue.h"

#include "Platform/FatalAssert.h"

#include <cstring>

AudioRawDataQueue::AudioRawDataQueue(uint32_t capacity)
    : _data(size_t(capacity / blockBytes) * blockBytes), _time(capacity / blockBytes),
      _bufferCount(capacity / blockBytes)
{
    // With a single slot the ring would count as full while empty. A capacity of 20000 gives 3
    // slots, which hold 2 complete blocks.
    Z_ASSERT(_bufferCount >= 2);
}

void AudioRawDataQueue::clear()
{
    std::lock_guard lock(_mutex);
    _front = _rear = 0;
    _remnant = 0;
}

bool AudioRawDataQueue::isEmpty() const
{
    std::lock_guard lock(_mutex);
    return emptyLocked();
}

bool AudioRawDataQueue::isFull() const
{
    std::lock_guard lock(_mutex);
    return fullLocked();
}

uint32_t AudioRawDataQueue::dataSize() const
{
    std::lock_guard lock(_mutex);
    return (_rear + _bufferCount - _front) % _bufferCount * blockBytes;
}

double AudioRawDataQueue::current() const
{
    std::lock_guard lock(_mutex);
    return emptyLocked() ? -1 : _time[_front];
}

double AudioRawDataQueue::lastTime() const
{
    std::lock_guard lock(_mutex);
    // _rear is the slot being filled, so the newest complete block is the one before it; adding
    // the count first avoids going below zero at slot 0.
    return emptyLocked() ? -1 : _time[(_rear + _bufferCount - 1) % _bufferCount];
}

bool AudioRawDataQueue::putData(const uint8_t *bytes, uint32_t size, double time)
{
    std::lock_guard lock(_mutex);
    // A block once begun can be finished: _rear stays put meanwhile, and reads never carry _front
    // past it.
    if (fullLocked())
        return false;
    Z_ASSERT(_remnant + size <= blockBytes);
    std::memcpy(&_data[size_t(_rear) * blockBytes + _remnant], bytes, size);
    if (_remnant == 0)
        _time[_rear] = time;
    if (_remnant + size == blockBytes) {
        _rear = (_rear + 1) % _bufferCount;
        _remnant = 0;
    } else {
        _remnant += size;
    }
    return true;
}

bool AudioRawDataQueue::getData(uint8_t *destination)
{
    std::lock_guard lock(_mutex);
    if (emptyLocked())
        return false;
    std::memcpy(destination, &_data[size_t(_front) * blockBytes], blockBytes);
    _front = (_front + 1) % _bufferCount;
    return true;
}

bool AudioRawDataQueue::removeData()
{
    std::lock_guard lock(_mutex);
    if (emptyLocked())
        return false;
    _front = (_front + 1) % _bufferCount;
    return true;
}

void AudioRawDataQueue::removeDataUntilTime(double t)
{
    std::lock_guard lock(_mutex);
    // Only the start time counts, so a block that begins before t but runs past it goes too.
    while (!emptyLocked() && _time[_front] < t)
        _front = (_front + 1) % _bufferCount;
}
