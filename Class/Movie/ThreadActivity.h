#pragma once
// How many of the engine's threads have something to do. A thread counts
// from its start until it sleeps on a condition with nothing it waits for
// available, and again from the moment a notifier changes what it waits for:
// the notifier counts it, holding the condition's mutex, so a woken thread
// that has not run yet still counts. Zero means the engine has done all it
// can until a request, the clock or a timer moves it on; tests wait for that
// after moving their manual clock. A part's count (the decode threads') adds
// into the count of the whole it belongs to.
//
// The counting costs an atomic addition where a thread settles or is woken,
// and nothing more while nobody waits for idleness.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class ThreadActivity {
public:
    explicit ThreadActivity(ThreadActivity *whole = nullptr) : _whole(whole) {}
    ThreadActivity(const ThreadActivity &) = delete;
    ThreadActivity &operator=(const ThreadActivity &) = delete;

    // A thread starts (before it is made) or ends.
    void threadStarted() { add(1); }
    void threadEnded() { add(-1); }
    void add(int threads);

    // True once no counted thread has anything to do; false after `timeout`.
    bool waitUntilIdle(std::chrono::milliseconds timeout);

private:
    ThreadActivity *const _whole;
    std::atomic<int> _busy{0};
    std::atomic<int> _watchers{0};
    std::mutex _mutex;
    std::condition_variable _idle;
};

// The counted waiters of one condition. Every member is used holding the
// condition's mutex; without an activity nothing is counted.
class IdleWaiters {
public:
    void setActivity(ThreadActivity *activity) { _activity = activity; }

    // The notifier has changed what the waiters wait for: the settled ones
    // are busy again until they have looked.
    void wake()
    {
        if (_settled == 0)
            return;
        _activity->add(int(_settled));
        _settled = 0;
        ++_round;
    }

    // One waiter's part: wraps its readiness test, run under the mutex at
    // every wake-up, and settles it while the test fails.
    class Waiter {
    public:
        explicit Waiter(IdleWaiters &waiters) : _waiters(waiters) {}
        Waiter(const Waiter &) = delete;
        Waiter &operator=(const Waiter &) = delete;
        // Still under the mutex, as the wait returns.
        ~Waiter()
        {
            if (isSettled())
                unsettle();
        }

        bool looked(bool ready)
        {
            if (!_waiters._activity)
                return ready;
            if (!ready && !isSettled()) {
                _settledRound = _waiters._round;
                ++_waiters._settled;
                _waiters._activity->add(-1);
            } else if (ready && isSettled()) {
                unsettle();
            }
            return ready;
        }

    private:
        bool isSettled() const { return _settledRound == _waiters._round; }
        void unsettle()
        {
            _settledRound = notSettled;
            --_waiters._settled;
            _waiters._activity->add(1);
        }

        static constexpr uint64_t notSettled = ~uint64_t(0);
        IdleWaiters &_waiters;
        uint64_t _settledRound = notSettled;
    };

private:
    ThreadActivity *_activity = nullptr;
    unsigned _settled = 0;
    uint64_t _round = 0;
};
