#pragma once
// One-shot timers on the main thread and the time they are measured in, as
// an interface so that views with animations can be stepped by hand in
// tests. A repeating timer is a one-shot that schedules itself again.
#include <QObject>

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

class TimerScheduler {
public:
    using TimerId = uint64_t;

    virtual ~TimerScheduler() = default;
    // Seconds on a clock that only moves forward.
    virtual double now() const = 0;
    // Calls fire once, delay seconds from now; never 0.
    virtual TimerId schedule(double delay, std::function<void()> fire) = 0;
    // Forgets a timer that has not fired; an id that fired or 0 is ignored.
    virtual void cancel(TimerId timer) = 0;

    // Qt's precise timers on the event loop of the main thread, timed by the
    // host clock.
    static TimerScheduler &main();
    // While the main timers are held (a blocking screen transition runs its
    // own event loop), those that come due wait, and fire in order from the
    // event loop after the last hold is released.
    static void holdMainTimers();
    static void releaseMainTimers();
};

// A timer field that cancels what it holds when replaced or destroyed.
class ScheduledTimer {
public:
    explicit ScheduledTimer(TimerScheduler &scheduler) : _scheduler(scheduler) {}
    ~ScheduledTimer() { cancel(); }
    ScheduledTimer(const ScheduledTimer &) = delete;
    ScheduledTimer &operator=(const ScheduledTimer &) = delete;

    void start(double delay, std::function<void()> fire);
    void cancel();
    bool isActive() const { return _id != 0; }

private:
    TimerScheduler &_scheduler;
    TimerScheduler::TimerId _id = 0;
};

class QtTimerScheduler : public TimerScheduler, public QObject {
public:
    double now() const override;
    TimerId schedule(double delay, std::function<void()> fire) override;
    void cancel(TimerId timer) override;
    void hold();
    void release();

private:
    void timerEvent(QTimerEvent *event) override;
    void fireHeld();

    std::map<int, std::function<void()>> _timers;
    int _holds = 0;
    // The timers that came due while held, in the order they came due.
    std::vector<int> _held;
};
