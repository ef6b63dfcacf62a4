/*
 * Keeps timed bytes in a ring and works out each time backwards from the rear: the stored time
 * belongs to the byte after the last one put, and queued bytes divided by the byte rate give the
 * distance to the front. The rate starts at 0 and is a divisor, so setBitRate has to come before
 * the first put. Both sides copy first and move their own offset last.
 */
#include "Movie/AudioDataQueue.h"

#include <algorithm>
#include <cstring>

AudioDataQueue::AudioDataQueue(uint32_t capacity) : _data(new uint8_t[capacity]), _capacity(capacity) {}

AudioDataQueue::Rear AudioDataQueue::rear() const
{
    for (;;) {
        const uint32_t before = _rearSequence.load();
        const Rear value{_rear.load(), _time.load()};
        // An odd or changed count: a put was under way; its two stores take
        // a few instructions, so reading again soon gets a whole pair.
        if ((before & 1) == 0 && _rearSequence.load() == before)
            return value;
    }
}

void AudioDataQueue::publishRear(uint32_t offset, double time)
{
    const uint32_t sequence = _rearSequence.load();
    // The count is odd from before the first store until after the second, so a reader that
    // overlaps either one tries again.
    _rearSequence.store(sequence + 1);
    _rear.store(offset);
    _time.store(time);
    _rearSequence.store(sequence + 2);
}

void AudioDataQueue::clear()
{
    const Rear end = rear();
    _front.store(end.offset);
}

bool AudioDataQueue::isEmpty() const
{
    return dataSize() == 0;
}

bool AudioDataQueue::isFull() const
{
    return freeSize() == 0;
}

double AudioDataQueue::bitRate() const
{
    return _bitRate;
}

void AudioDataQueue::setBitRate(double bytesPerSecond)
{
    _bitRate = bytesPerSecond;
}

uint32_t AudioDataQueue::dataSize() const
{
    return sizeBetween(_front.load(), _rear.load());
}

uint32_t AudioDataQueue::freeSize() const
{
    // One byte stays unused, because equal offsets already mean empty.
    return _capacity - dataSize() - 1;
}

double AudioDataQueue::lastTime() const
{
    return rear().time;
}

bool AudioDataQueue::putData(const uint8_t *bytes, uint32_t size, double time)
{
    const uint32_t rearOffset = _rear.load();
    if (_capacity - sizeBetween(_front.load(), rearOffset) - 1 < size)
        return false;
    // With capacity 10, rear 8 and size 5, two bytes go to offsets 8 and 9, three to the start,
    // and the new rear is 3.
    const uint32_t first = std::min(size, _capacity - rearOffset);
    std::memcpy(_data.get() + rearOffset, bytes, first);
    std::memcpy(_data.get(), bytes + first, size - first);
    publishRear((rearOffset + size) % _capacity, time + double(size) / _bitRate);
    return true;
}

bool AudioDataQueue::getData(uint8_t *destination, uint32_t size, double *time)
{
    const uint32_t frontOffset = _front.load();
    const Rear end = rear();
    const uint32_t queued = sizeBetween(frontOffset, end.offset);
    if (queued < size)
        return false;
    *time = end.time - double(queued - size) / _bitRate;
    const uint32_t first = std::min(size, _capacity - frontOffset);
    std::memcpy(destination, _data.get() + frontOffset, first);
    std::memcpy(destination + first, _data.get(), size - first);
    _front.store((frontOffset + size) % _capacity);
    return true;
}

void AudioDataQueue::removeDataDuring(double seconds, int channels, double *time)
{
    const uint32_t frameBytes = uint32_t(channels) * 2;
    const uint32_t frontOffset = _front.load();
    const Rear end = rear();
    const uint32_t queued = sizeBetween(frontOffset, end.offset);
    // A negative span drops nothing.
    const double wanted = std::max(0.0, _bitRate * seconds);
    uint32_t n = uint32_t(std::min<double>(wanted, queued));
    // Rounding down to whole frames keeps the channels in step: 0.0101 s at 192000 bytes per
    // second is 1939 bytes, of which 1936 go in stereo.
    n -= n % frameBytes;
    _front.store((frontOffset + n) % _capacity);
    *time = end.time - double(queued - n) / _bitRate;
}

double AudioDataQueue::firstTime() const
{
    const uint32_t frontOffset = _front.load();
    const Rear end = rear();
    return end.time - double(sizeBetween(frontOffset, end.offset)) / _bitRate;
}
