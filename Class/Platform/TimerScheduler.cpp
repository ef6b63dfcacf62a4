#include "TimerScheduler.h"

#include "HostClock.h"

#include <QTimerEvent>
#include <cmath>
#include <utility>

TimerScheduler &TimerScheduler::main()
{
    static QtTimerScheduler scheduler;
    return scheduler;
}

void ScheduledTimer::start(double delay, std::function<void()> fire)
{
    cancel();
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
}

void QtTimerScheduler::timerEvent(QTimerEvent *event)
{
    const auto found = _timers.find(event->timerId());
    killTimer(event->timerId());
    if (found == _timers.end())
        return;
    const std::function<void()> fire = std::move(found->second);
    _timers.erase(found);
    fire();
}
