/*
 * Decides when a picture is due and carries clock values between threads without a lock. Each
 * function works on host seconds its caller passes in, so nothing here reads the time itself.
 */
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
    // The lead is in host seconds, so the rate scales it: at rate 2 with a lead of 0.008, a
    // picture up to 0.016 movie seconds ahead is due.
    return movieTime + lead * rate >= time;
}

MovieClock SharedMovieClock::load() const
{
    for (;;) {
        const uint32_t before = _sequence.load();
        if (before % 2 != 0)
            continue;
        const MovieClock clock{_zeroPoint.load(), _rate.load()};
        // An even count unchanged across both reads proves that zero point and rate come from the
        // same store().
        if (_sequence.load() == before)
            return clock;
    }
}

void SharedMovieClock::store(const MovieClock &clock)
{
    const uint32_t sequence = _sequence.load();
    _sequence.store(sequence + 1);
    _zeroPoint.store(clock.zeroPoint);
    _rate.store(clock.rate);
    _sequence.store(sequence + 2);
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
    // The exchange empties the value even when the clock is stopped, so an old zero point cannot
    // reach a later play.
    const double zeroPoint = _zeroPoint.exchange(0);
    if (zeroPoint != 0 && clock.isRunning())
        clock.zeroPoint = zeroPoint;
}
