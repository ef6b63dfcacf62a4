#pragma once
// A display-link timer: ticks once per display refresh on the thread that owns
// it and stamps each tick with the host clock. Ticks are scheduled against a
// fixed grid of refresh times, so a late tick does not shift the ones after
// it; refreshes missed while the thread was busy are skipped, not caught up.
#include "Platform/HostClock.h"

#include <QObject>
#include <QTimer>

#include <cstdint>

class DisplayLink : public QObject {
    Q_OBJECT
public:
    explicit DisplayLink(HostClock &clock = HostClock::system(), QObject *parent = nullptr);

    // Refreshes per second; values of 1 or less fall back to 60.
    void setRefreshRate(double hertz);
    double refreshRate() const { return _refreshRate; }

    void start();
    void stop();
    bool isRunning() const { return _running; }

signals:
    // hostTime: the host clock, in nanoseconds, when the refresh was handled.
    void refresh(uint64_t hostTime);

private:
    void scheduleNextTick();
    void tick();

    HostClock &_clock;
    QTimer _timer;
    double _refreshRate = 60;
    uint64_t _period = 0;     // nanoseconds between refreshes
    uint64_t _nextTick = 0;   // host time of the next refresh on the grid
    bool _running = false;
};
