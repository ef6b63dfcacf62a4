#pragma once
// The pass-through output's queue: IEC 61937 bursts in blocks of one device
// cycle (6144 bytes), each stamped with the movie time of its first burst.
// Bursts are appended to the block being filled; a block waits for the
// output once it is complete. The command thread fills it, the output's
// thread empties it; every operation holds the queue's lock.
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class AudioRawDataQueue {
public:
    static constexpr uint32_t blockBytes = 6144;

    // capacity / blockBytes slots, of which one stays free.
    explicit AudioRawDataQueue(uint32_t capacity);

    // Drops every complete block and the one being filled.
    void clear();
    bool isEmpty() const;
    bool isFull() const;
    // Complete blocks x blockBytes.
    uint32_t dataSize() const;
    // The time of the front block; -1 when empty.
    double current() const;
    // The time of the newest complete block; -1 when empty.
    double lastTime() const;

    // Appends a burst; false when full. A burst must fit in the rest of the
    // block being filled.
    bool putData(const uint8_t *bytes, uint32_t size, double time);
    // Copies the front block (blockBytes) and drops it; false when empty.
    bool getData(uint8_t *destination);
    // Drops the front block; false when empty.
    bool removeData();
    // Drops front blocks that begin before t.
    void removeDataUntilTime(double t);

private:
    bool emptyLocked() const { return _front == _rear; }
    bool fullLocked() const { return (_rear + 1) % _bufferCount == _front; }

    std::vector<uint8_t> _data;
    std::vector<double> _time;
    mutable std::recursive_mutex _mutex;
    uint32_t _bufferCount;
    uint32_t _front = 0;
    uint32_t _rear = 0;
    uint32_t _remnant = 0;
};
