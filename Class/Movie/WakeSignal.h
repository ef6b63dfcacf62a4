#pragma once
// A condition one or more engine threads sleep on until another thread has
// changed something they wait for. The waited-for state lives elsewhere
// (atomics of the movie and its tracks); a changer changes it first and then
// calls notify(), which passes through the signal's mutex so that a waiter
// between its check and its sleep cannot miss the change. With an activity
// set, its waiters count as idle while they sleep with nothing to do
// (ThreadActivity.h); watch() is for an observer outside the engine.
#include "Movie/ThreadActivity.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

class WakeSignal {
public:
    void setActivity(ThreadActivity *activity) { _waiters.setActivity(activity); }

    void notify()
    {
        {
            std::lock_guard lock(_mutex);
            _waiters.wake();
        }
        _changed.notify_all();
    }

    // Runs `change` holding the signal's mutex, then wakes the waiters.
    template <class Change>
    void change(Change change)
    {
        {
            std::lock_guard lock(_mutex);
            change();
            _waiters.wake();
        }
        _changed.notify_all();
    }

    template <class Ready>
    void waitUntil(Ready ready)
    {
        std::unique_lock lock(_mutex);
        IdleWaiters::Waiter waiter(_waiters);
        _changed.wait(lock, [&] { return waiter.looked(ready()); });
    }

    // False when `timeout` passed first.
    template <class Ready, class Rep, class Period>
    bool waitUntil(Ready ready, std::chrono::duration<Rep, Period> timeout)
    {
        std::unique_lock lock(_mutex);
        IdleWaiters::Waiter waiter(_waiters);
        return _changed.wait_for(lock, timeout, [&] { return waiter.looked(ready()); });
    }

    // Waits for `ready`, then runs `take` still holding the mutex.
    template <class Ready, class Take>
    void waitThen(Ready ready, Take take)
    {
        std::unique_lock lock(_mutex);
        IdleWaiters::Waiter waiter(_waiters);
        _changed.wait(lock, [&] { return waiter.looked(ready()); });
        take();
    }

    // Waits, not counted, at most `timeout` for `ready`; false when it did
    // not come.
    template <class Ready, class Rep, class Period>
    bool watch(Ready ready, std::chrono::duration<Rep, Period> timeout)
    {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, timeout, ready);
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    IdleWaiters _waiters;
};
