#pragma once
// A condition one or more engine threads sleep on until another thread has
// changed something they wait for. The waited-for state lives elsewhere
// (atomics of the movie and its tracks); a changer changes it first and then
// calls notify(), which passes through the signal's mutex so that a waiter
// between its check and its sleep cannot miss the change.
#include <chrono>
#include <condition_variable>
#include <mutex>

class WakeSignal {
public:
    void notify()
    {
        { std::lock_guard lock(_mutex); }
        _changed.notify_all();
    }

    // Runs `change` holding the signal's mutex, then wakes the waiters.
    template <class Change>
    void change(Change change)
    {
        {
            std::lock_guard lock(_mutex);
            change();
        }
        _changed.notify_all();
    }

    template <class Ready>
    void waitUntil(Ready ready)
    {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, ready);
    }

    // False when `timeout` passed first.
    template <class Ready, class Rep, class Period>
    bool waitUntil(Ready ready, std::chrono::duration<Rep, Period> timeout)
    {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, timeout, ready);
    }

    // Waits for `ready`, then runs `take` still holding the mutex.
    template <class Ready, class Take>
    void waitThen(Ready ready, Take take)
    {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, ready);
        take();
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
};
