#pragma once
// A fixed ring of compressed packets from the reading thread to one decode
// thread. One slot always stays empty, so a queue of capacity n holds n - 1
// packets. A queued packet owns its payload; a packet without a buffer (the
// flush and end markers) is queued as it is and owns nothing. No allocation
// happens after construction.
#include "Movie/ThreadActivity.h"

#include <cstdint>

extern "C" {
#include <libavcodec/packet.h>
}

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

class WakeSignal;

class PacketQueue {
public:
    explicit PacketQueue(unsigned capacity);
    ~PacketQueue();
    PacketQueue(const PacketQueue &) = delete;
    PacketQueue &operator=(const PacketQueue &) = delete;

    unsigned capacity() const { return _capacity; }
    bool isEmpty() const;
    bool isFull() const;

    // False when full. Otherwise the queue takes the packet's payload and
    // leaves the packet blank.
    bool putPacket(AVPacket *packet);
    // False when empty. Otherwise the front packet moves into `packet`,
    // whose payload the caller then owns.
    bool getPacket(AVPacket *packet);
    // Drops every queued packet, releasing the payloads it owns.
    void clear();
    // Waits until a packet is queued (true) or `stop` is set and
    // wakeWaiters() called (false).
    bool waitForPacket(const std::atomic<bool> &stop);
    void wakeWaiters();
    // `signal` is notified each time a get leaves `count` packets queued:
    // the reader that stopped at a full queue reads again at that mark
    // rather than at every packet taken.
    void setLowWaterSignal(unsigned count, WakeSignal *signal);
    // The waiter for packets counts in `activity` (ThreadActivity.h).
    void setActivity(ThreadActivity *activity);

private:
    bool isEmptyLocked() const { return _front == _rear; }
    bool isFullLocked() const { return (_rear + 1) % _capacity == _front; }

    std::vector<AVPacket *> _packet;
    unsigned _capacity, _front = 0, _rear = 0;
    mutable std::mutex _mutex;
    std::condition_variable _packetAdded;
    IdleWaiters _waiters;
    unsigned _lowWaterCount = 0;
    WakeSignal *_lowWaterSignal = nullptr;
};
