#include "Platform/DisplayLink.h"

DisplayLink::DisplayLink(HostClock &clock, QObject *parent) : QObject(parent), _clock(clock)
{
    _timer.setSingleShot(true);
    _timer.setTimerType(Qt::PreciseTimer);
    connect(&_timer, &QTimer::timeout, this, &DisplayLink::tick);
    setRefreshRate(60);
}

void DisplayLink::setRefreshRate(double hertz)
{
    _refreshRate = hertz > 1 ? hertz : 60;
    _period = uint64_t(HostClock::ticksPerSecond / _refreshRate);
}

void DisplayLink::start()
{
    if (_running)
        return;
    _running = true;
    _nextTick = _clock.now();
    scheduleNextTick();
}

void DisplayLink::stop()
{
    _running = false;
    _timer.stop();
}

void DisplayLink::scheduleNextTick()
{
    const uint64_t now = _clock.now();
    if (_nextTick < now)
        _nextTick += (now - _nextTick + _period - 1) / _period * _period;
    // A clock that stood still (or went back) leaves the next refresh no
    // more than one period ahead: the waits would otherwise grow with every
    // refresh while it stands.
    if (_nextTick > now + _period)
        _nextTick = now + _period;
    const uint64_t wait = _nextTick - now;
    _timer.start(int((wait + 999999) / 1000000));
}

void DisplayLink::tick()
{
    if (!_running)
        return;
    _nextTick += _period;
    emit refresh(_clock.now());
    if (_running)
        scheduleNextTick();
}
