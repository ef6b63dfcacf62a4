#include "Movie/MovieClock.h"

bool MovieClock::isPictureDue(double now, double time, double lead, bool dueAtOnce)
{
    if (dueAtOnce) {
        holdAt(now, time);
        return true;
    }
    const double movieTime = timeAt(now);
    if (time > movieTime + clockJumpLimit || movieTime > time + clockJumpLimit) {
        holdAt(now, time);
        return true;
    }
    return movieTime + lead >= time;
}

void RefreshPace::refreshAt(double now)
{
    // Refreshes further apart than a slow display's are a pause in the
    // refreshes, not their pace; a late refresh shows the picture late.
    constexpr double slowestRefresh = 0.05;
    const double interval = now - _last;
    _last = now;
    if (interval <= 0)
        return;
    _interval = interval <= slowestRefresh ? interval : 0;
}

void SoundClock::applyTo(MovieClock &clock)
{
    const double zeroPoint = _zeroPoint.exchange(0);
    if (zeroPoint != 0 && clock.isRunning())
        clock.zeroPoint = zeroPoint;
}
