/*
 * Keeps pictures in a ring of preallocated slots: the writer gets a free slot to the back, fills
 * it and enqueues it with its time, while the reader takes the front and dequeues it. A dequeued
 * slot may still be held through a ZPictureRef, so a hold count for each slot, not its place in
 * the ring, tells whether it may be overwritten. The waits, clear() and wakeWaiters() lock the
 * mutex themselves; enqueue() and dequeue() do not.
 */
#include "Movie/ImageQueue.h"

#include <atomic>
#include <optional>
#include <utility>

namespace {

int roundUpTo32(int width)
{
    // A width of 720 becomes 736, giving a stride of 1472 bytes; 704 stays as it is.
    return (width + 31) & ~31;
}

}

ImageQueue::ImageQueue(unsigned capacity, int width, int height)
    : _capacity(capacity), _width(width), _height(height), _stride(2 * roundUpTo32(width))
{
}

std::unique_ptr<ImageQueue> ImageQueue::create(unsigned capacity, int width, int height)
{
    if (capacity < 1 || width <= 0 || height <= 0)
        return nullptr;
    std::unique_ptr<ImageQueue> queue(new ImageQueue(capacity, width, height));
    const size_t size = size_t(queue->_stride) * size_t(height);
    queue->_picture.reserve(capacity);
    queue->_written.assign(capacity, false);
    for (unsigned i = 0; i < capacity; ++i) {
        // A slot of its own mapping: a picture the display still holds keeps it.
        std::shared_ptr<HugePageMemory> memory = HugePageMemory::map(size);
        if (!memory)
            return nullptr;
        ZPicture *picture = new ZPicture{memory->data(), width, height, queue->_stride, 0, {}};
        queue->_picture.emplace_back(picture, [memory](ZPicture *held) { delete held; });
        queue->_holds.push_back(std::make_shared<std::atomic<int>>(0));
        queue->_memory.push_back(std::move(memory));
    }
    return queue;
}

void ImageQueue::prepareFirstSlot() const
{
    // The first slot taken is the first one made: every slot is free and
    // none written.
    _memory.front()->populate(0, _memory.front()->size());
}

unsigned ImageQueue::count() const
{
    if (_full)
        return _capacity;
    // Adding the capacity first keeps the unsigned difference from wrapping: capacity 8, rear 2
    // and front 6 give 4. Equal indices mean empty here, as full is handled above.
    return (_capacity + _rear - _front) % _capacity;
}

ZPictureRef ImageQueue::front() const
{
    const std::shared_ptr<ZPicture> &picture = _picture[_front];
    const std::shared_ptr<std::atomic<int>> &holds = _holds[_front];
    // The count drops when the last copy of the returned reference goes: a shared_ptr runs its
    // deleter even for a null pointer.
    holds->fetch_add(1);
    // The display's reads of the slot's memory come before the release.
    const std::shared_ptr<void> hold(nullptr, [picture, holds](void *) { holds->fetch_sub(1, std::memory_order_release); });
    return ZPictureRef(hold, picture.get());
}

bool ImageQueue::isSlotFree(unsigned slot) const
{
    // Pairs with the release in front(), so the display's reads are over before the slot is
    // written again.
    return _holds[slot]->load(std::memory_order_acquire) == 0;
}

bool ImageQueue::isBackFree() const
{
    return isSlotFree(_rear);
}

bool ImageQueue::takeFreeBack()
{
    // Searches just the slots outside the queue, from the back on; one written before is
    // preferred, as its memory has already been touched.
    const unsigned unused = _capacity - count();
    std::optional<unsigned> neverWritten;
    for (unsigned i = 0; i < unused; ++i) {
        const unsigned slot = (_rear + i) % _capacity;
        if (!isSlotFree(slot))
            continue;
        if (_written[slot]) {
            takeAsBack(slot);
            return true;
        }
        if (!neverWritten)
            neverWritten = slot;
    }
    if (neverWritten)
        takeAsBack(*neverWritten);
    return neverWritten.has_value();
}

void ImageQueue::takeAsBack(unsigned slot)
{
    // The hold count and written mark must move with their picture.
    std::swap(_picture[_rear], _picture[slot]);
    std::swap(_holds[_rear], _holds[slot]);
    std::swap(_written[_rear], _written[slot]);
}

void ImageQueue::enqueue(double time)
{
    _picture[_rear]->time = time;
    _written[_rear] = true;
    _rear = (_rear + 1) % _capacity;
    // Indices that meet after an advance mean full; the flag tells this from empty.
    if (_rear == _front)
        _full = true;
}

void ImageQueue::dequeue()
{
    _front = (_front + 1) % _capacity;
    _full = false;
    _waiters.wake();
    _roomMade.notify_all();
}

void ImageQueue::clear()
{
    std::lock_guard lock(_mutex);
    _front = _rear;
    _full = false;
    _waiters.wake();
    _roomMade.notify_all();
}

bool ImageQueue::waitForRoom(unsigned maxCount, std::chrono::milliseconds timeout)
{
    std::unique_lock lock(_mutex);
    return _roomMade.wait_for(lock, timeout, [&] { return hasRoom(maxCount); });
}

bool ImageQueue::waitForRoom(unsigned maxCount, const std::atomic<bool> &stop)
{
    std::unique_lock lock(_mutex);
    IdleWaiters::Waiter waiter(_waiters);
    _roomMade.wait(lock, [&] { return waiter.looked(stop || hasRoom(maxCount)); });
    // A stop wins even when there is room.
    return !stop && hasRoom(maxCount);
}

void ImageQueue::wakeWaiters()
{
    // Under the lock, the wake cannot fall between a waiter's check and its sleep.
    std::lock_guard lock(_mutex);
    _waiters.wake();
    _roomMade.notify_all();
}

void ImageQueue::setActivity(ThreadActivity *activity)
{
    std::lock_guard lock(_mutex);
    _waiters.setActivity(activity);
}
