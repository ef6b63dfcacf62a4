/*
 * Runs one-shot callbacks on Qt timers: schedule files the callback under the Qt timer's id, and
 * timerEvent takes it out and calls it. During a hold timerEvent puts the id in _held instead, and
 * the last release queues fireHeld, which works through them in order. ScheduledTimer sits on top
 * and keeps the id of one pending timer.
 */
#include "TimerScheduler.h"

#include "HostClock.h"

#include <QTimerEvent>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

QtTimerScheduler &mainScheduler()
{
    static QtTimerScheduler scheduler;
    return scheduler;
}

}

TimerScheduler &TimerScheduler::main()
{
    return mainScheduler();
}

void TimerScheduler::holdMainTimers()
{
    mainScheduler().hold();
}

void TimerScheduler::releaseMainTimers()
{
    mainScheduler().release();
}

void ScheduledTimer::start(double delay, std::function<void()> fire)
{
    cancel();
    // The id is cleared before the callback runs, so that a callback that starts this timer again
    // keeps its new id.
    _id = _scheduler.schedule(delay, [this, fire = std::move(fire)] {
        _id = 0;
        fire();
    });
}

void ScheduledTimer::cancel()
{
    _scheduler.cancel(std::exchange(_id, 0));
}

double QtTimerScheduler::now() const
{
    return HostClock::system().nowSeconds();
}

TimerScheduler::TimerId QtTimerScheduler::schedule(double delay, std::function<void()> fire)
{
    // Rounded to whole milliseconds, so 0.0166 becomes 17; a negative delay counts as 0.
    const int id = startTimer(std::max(0, int(std::lround(delay * 1000))), Qt::PreciseTimer);
    _timers[id] = std::move(fire);
    return TimerId(id);
}

void QtTimerScheduler::cancel(TimerId timer)
{
    if (timer == 0)
        return;
    if (_timers.erase(int(timer)) > 0)
        killTimer(int(timer));
    // A held id left behind could fire a later timer that was given the same id.
    std::erase(_held, int(timer));
}

void QtTimerScheduler::hold()
{
    ++_holds;
}

void QtTimerScheduler::release()
{
    // They fire from the event loop, once the one who held them has
    // returned (and let go of its locks).
    if (_holds > 0 && --_holds == 0 && !_held.empty())
        QMetaObject::invokeMethod(this, [this] { fireHeld(); }, Qt::QueuedConnection);
}

void QtTimerScheduler::fireHeld()
{
    // A timer that fires may hold again, or cancel one still waiting.
    while (_holds == 0 && !_held.empty()) {
        const int id = _held.front();
        _held.erase(_held.begin());
        const auto found = _timers.find(id);
        if (found == _timers.end())
            continue;
        killTimer(id);
        // Taken out before the call, since the callback may change the map.
        const std::function<void()> fire = std::move(found->second);
        _timers.erase(found);
        fire();
    }
}

void QtTimerScheduler::timerEvent(QTimerEvent *event)
{
    const int id = event->timerId();
    const auto found = _timers.find(id);
    if (found != _timers.end() && _holds > 0) {
        // Kept running until released, so that its id is not given to
        // another timer meanwhile.
        if (std::find(_held.begin(), _held.end(), id) == _held.end())
            _held.push_back(id);
        return;
    }
    // Qt's timers repeat; this makes it a one-shot.
    killTimer(id);
    if (found == _timers.end())
        return;
    const std::function<void()> fire = std::move(found->second);
    _timers.erase(found);
    fire();
}
