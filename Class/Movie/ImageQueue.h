#pragma once
// A fixed ring of decoded pictures in packed UYVY 4:2:2 from one decode
// thread to the display. Every slot's memory is made once: rows of the width
// rounded up to 32 pixels (stride twice that), the queue's height. The
// display gets a slot's picture by shared pointer, without a copy; a slot
// whose picture the display still holds is not written again. The slots
// outside the queued run carry no order, so when the producer's next slot is
// held it trades places with a free one of them: the producer never waits on
// the display's picture while the display has nothing queued to take instead.
// A free slot written before is taken ahead of one never written: a slot's
// memory becomes resident when it is first written, so only as many slots
// take memory as the pictures kept ahead and the one shown need at once.
// Each slot is a mapping of its own on huge pages (HugePageMemory.h), so a
// 1080p slot's first writing takes two page faults rather than a thousand.
//
// The producer writes into back() without the lock and enqueues holding it;
// the consumer holds the lock around its whole pick. clear() locks itself.
#include "Movie/ThreadActivity.h"
#include "Platform/HugePageMemory.h"
#include "Platform/ZPicture.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

class ImageQueue {
public:
    // None when the picture memory cannot be had.
    static std::unique_ptr<ImageQueue> create(unsigned capacity, int width, int height);

    unsigned capacity() const { return _capacity; }
    int width() const { return _width; }
    int height() const { return _height; }
    int stride() const { return _stride; }

    unsigned count() const;
    bool isEmpty() const { return _front == _rear && !_full; }
    bool isFull() const { return _front == _rear && _full; }

    // The slot the producer writes next, and whether nobody outside the
    // queue holds its picture.
    ZPicture *back() { return _picture[_rear].get(); }
    bool isBackFree() const;
    // The oldest picture and its time. The slot is held until the display
    // lets go of every copy of the picture.
    ZPictureRef front() const;
    double time() const { return _picture[_front]->time; }

    // Records the time of the picture written into back() and queues it.
    void enqueue(double time);
    void dequeue();
    // Drops every picture. The producer goes on from its own slot.
    void clear();

    // Makes the memory of the slot the producer writes first resident, from
    // any thread, also while the producer writes into it.
    void prepareFirstSlot() const;

    // Waits at most `timeout` until fewer than `maxCount` pictures wait and
    // back() is free, making it a free slot outside the queued run when one
    // is; true when that is so.
    bool waitForRoom(unsigned maxCount, std::chrono::milliseconds timeout);
    // The same without a time limit: returns when there is room (true) or
    // when `stop` is set and wakeWaiters() called (false).
    bool waitForRoom(unsigned maxCount, const std::atomic<bool> &stop);
    void wakeWaiters();
    // The producer waiting for room counts in `activity` (ThreadActivity.h).
    void setActivity(ThreadActivity *activity);

    std::recursive_mutex &mutex() { return _mutex; }
    void lock() { _mutex.lock(); }
    void unlock() { _mutex.unlock(); }

private:
    ImageQueue(unsigned capacity, int width, int height);
    bool hasRoom(unsigned maxCount) { return count() < maxCount && takeFreeBack(); }
    bool isSlotFree(unsigned slot) const;
    bool takeFreeBack();
    void takeAsBack(unsigned slot);

    std::vector<std::shared_ptr<ZPicture>> _picture;
    // How many pictures handed out hold each slot; the display's last
    // release of one is the release the producer acquires before it writes
    // the slot again.
    std::vector<std::shared_ptr<std::atomic<int>>> _holds;
    // Each slot's memory, in the order made (the slots trade places).
    std::vector<std::shared_ptr<HugePageMemory>> _memory;
    std::vector<char> _written;  // whether each slot's memory was written
    unsigned _capacity, _front = 0, _rear = 0;
    bool _full = false;
    int _width, _height, _stride;
    std::recursive_mutex _mutex;
    std::condition_variable_any _roomMade;
    IdleWaiters _waiters;
};
