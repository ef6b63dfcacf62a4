#pragma once
// A timer on the main thread's event loop, behind an interface so that tests
// can drive time by hand. The factory makes the timers the program uses;
// tests set one of their own.
#include <functional>
#include <memory>

class RunLoopTimer {
public:
    virtual ~RunLoopTimer() = default;
    // (Re)starts the timer: it fires after the interval, then, when it
    // repeats, every interval until stopped. A start replaces the earlier
    // schedule; the timer may be started or stopped from its own callback.
    virtual void start(double intervalSeconds, bool repeats, std::function<void()> fire) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // The interval of the last start, in seconds (0 before the first).
    virtual double interval() const = 0;
};

using RunLoopTimerFactory = std::function<std::unique_ptr<RunLoopTimer>()>;

// A timer of the current factory: a precise Qt timer unless a test set another.
std::unique_ptr<RunLoopTimer> makeRunLoopTimer();
// None restores the Qt timers.
void setRunLoopTimerFactory(RunLoopTimerFactory factory);
