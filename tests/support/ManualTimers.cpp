/*
 * Puts its own factory behind the run-loop timers and fires them by hand. Each timer made adds
 * itself to a list shared with ManualTimers, and advance() repeatedly picks the earliest active
 * one from it, moves the clock and runs the callback.
 */
#include "support/ManualTimers.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace TestSupport {

struct ManualTimers::Timer : RunLoopTimer {
    // The list is owned jointly, so a timer destroyed after the ManualTimers object can still
    // remove itself from it. The clock is only referred to, so start() needs that object alive.
    Timer(const ManualClock &clock, std::shared_ptr<std::vector<Timer *>> all) : clock(clock), all(std::move(all))
    {
        this->all->push_back(this);
    }
    ~Timer() override { std::erase(*all, this); }

    void start(double intervalSeconds, bool repeat, std::function<void()> callback) override
    {
        interval_ = intervalSeconds;
        step = uint64_t(std::llround(intervalSeconds * HostClock::ticksPerSecond));
        repeats = repeat;
        fire = std::move(callback);
        due = clock.now() + step;
        active = true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    double interval() const override { return interval_; }

    const ManualClock &clock;
    std::shared_ptr<std::vector<Timer *>> all;
    std::function<void()> fire;
    double interval_ = 0;
    uint64_t step = 0;
    uint64_t due = 0;
    bool repeats = false;
    bool active = false;
};

ManualTimers::ManualTimers() : _timers(std::make_shared<std::vector<Timer *>>())
{
    setRunLoopTimerFactory([this] { return std::make_unique<Timer>(_clock, _timers); });
}

ManualTimers::~ManualTimers()
{
    setRunLoopTimerFactory(nullptr);
}

void ManualTimers::advance(double seconds)
{
    const uint64_t end = _clock.now() + uint64_t(std::llround(seconds * HostClock::ticksPerSecond));
    for (;;) {
        Timer *next = nullptr;
        // The strict comparison lets the timer created first win when two are due at the same
        // tick. The search starts afresh on each round because a callback may have changed the
        // list.
        for (Timer *timer : *_timers)
            if (timer->active && timer->due <= end && (!next || timer->due < next->due))
                next = timer;
        if (!next)
            break;
        _clock.advance(double(next->due - _clock.now()) / HostClock::ticksPerSecond);
        // The timer's state is settled before its callback runs, so a start() or stop() made there
        // is not overwritten. The minimum step of one tick lets a repeating timer of interval 0
        // get past the end instead of looping forever.
        if (next->repeats)
            next->due += std::max<uint64_t>(next->step, 1);
        else
            next->active = false;
        // The callback may restart, stop or delete the timer.
        const std::function<void()> fire = next->fire;
        // The local copy keeps the running function alive if the callback deletes its timer; the
        // timer is not touched afterwards.
        fire();
    }
    _clock.advance(double(end - _clock.now()) / HostClock::ticksPerSecond);
}

}
