/*
 * Moves packets between the caller's AVPacket and shells allocated once, with one mutex guarding
 * the indices and the count of waiters. A put advances _rear and wakes the consumer, which sleeps
 * in waitForPacket and then takes the front with getPacket. Waiting takes nothing out, so a
 * clear() in between makes that getPacket return false.
 */
#include "Movie/PacketQueue.h"

#include "Movie/WakeSignal.h"
#include "Platform/FatalAssert.h"

PacketQueue::PacketQueue(unsigned capacity) : _capacity(capacity)
{
    // With capacity 1 the ring would count as empty and full at once.
    Z_ASSERT(capacity >= 2);
    _packet.reserve(capacity);
    for (unsigned i = 0; i < capacity; ++i) {
        AVPacket *packet = av_packet_alloc();
        Z_ASSERT(packet);
        _packet.push_back(packet);
    }
}

PacketQueue::~PacketQueue()
{
    clear();
    for (AVPacket *&packet : _packet)
        av_packet_free(&packet);
}

bool PacketQueue::isEmpty() const
{
    std::lock_guard lock(_mutex);
    return isEmptyLocked();
}

bool PacketQueue::isFull() const
{
    std::lock_guard lock(_mutex);
    return isFullLocked();
}

bool PacketQueue::putPacket(AVPacket *packet)
{
    {
        std::lock_guard lock(_mutex);
        if (isFullLocked())
            return false;
        AVPacket *slot = _packet[_rear];
        if (packet->buf) {
            // The move overwrites the slot without releasing it, which is right because getPacket
            // and clear leave their slots blank.
            av_packet_move_ref(slot, packet);
        } else {
            // A marker: its payload is a constant that nobody frees.
            av_packet_unref(slot);
            slot->data = packet->data;
            slot->size = packet->size;
            slot->stream_index = packet->stream_index;
        }
        _rear = (_rear + 1) % _capacity;
        _waiters.wake();
    }
    _packetAdded.notify_one();
    return true;
}

bool PacketQueue::getPacket(AVPacket *packet)
{
    bool atLowWater;
    {
        std::lock_guard lock(_mutex);
        if (isEmptyLocked())
            return false;
        av_packet_unref(packet);
        av_packet_move_ref(packet, _packet[_front]);
        _front = (_front + 1) % _capacity;
        // Packets left, across the wrap: capacity 8, _rear 1 and _front 6 give (1 + 8 - 6) % 8 =
        // 3.
        atLowWater = (_rear + _capacity - _front) % _capacity == _lowWaterCount;
    }
    if (atLowWater && _lowWaterSignal)
        _lowWaterSignal->notify();
    return true;
}

void PacketQueue::clear()
{
    std::lock_guard lock(_mutex);
    for (unsigned i = _front; i != _rear; i = (i + 1) % _capacity)
        av_packet_unref(_packet[i]);
    _rear = _front;
}

bool PacketQueue::waitForPacket(const std::atomic<bool> &stop)
{
    std::unique_lock lock(_mutex);
    IdleWaiters::Waiter waiter(_waiters);
    _packetAdded.wait(lock, [&] { return waiter.looked(!isEmptyLocked() || stop); });
    // Packets still queued give true even when `stop` is set.
    return !isEmptyLocked();
}

void PacketQueue::wakeWaiters()
{
    {
        // `stop` is set before this call; passing through the mutex keeps a waiter between its
        // test and its sleep from missing it.
        std::lock_guard lock(_mutex);
        _waiters.wake();
    }
    _packetAdded.notify_all();
}

void PacketQueue::setLowWaterSignal(unsigned count, WakeSignal *signal)
{
    std::lock_guard lock(_mutex);
    _lowWaterCount = count;
    _lowWaterSignal = signal;
}

void PacketQueue::setActivity(ThreadActivity *activity)
{
    std::lock_guard lock(_mutex);
    _waiters.setActivity(activity);
}
