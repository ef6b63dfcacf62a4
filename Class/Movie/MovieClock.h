#pragma once
// The movie clock of the FFmpeg engine and the arithmetic that keeps picture
// and sound in step. Movie time is the host seconds since a zero point times
// the play rate (a rate changes only while the clock is stopped). The
// display holds the clock at the shown picture while paused and jumps it to a
// picture after a seek or a stall; while sound plays, the clock takes the zero
// point the sound implies (the sample heard at a host time is the movie time
// of that host time). A zero point of 0 means the clock does not run: nothing
// has been shown by a stamped display refresh since the last play or pause.
//
// The audio output stamps each buffer with the host time it is heard at (the
// callback's time plus the device's latency); SoundClock turns what it plays
// into a zero point, and the display takes it once.
#include "Platform/HostClock.h"

#include <atomic>
#include <cstdint>

// A picture further than this from the clock makes the clock jump to it.
constexpr double clockJumpLimit = 0.5;

struct MovieClock {
    double zeroPoint = 0;
    // Movie seconds a host second.
    double rate = 1;

    static double hostSeconds(uint64_t hostTime) { return double(hostTime) / HostClock::ticksPerSecond; }

    // A stopped clock of that rate.
    static MovieClock stoppedAt(double rate) { return MovieClock{0, rate}; }
    bool isRunning() const { return zeroPoint != 0; }
    // The movie time at `now` (host seconds).
    double timeAt(double now) const { return (now - zeroPoint) * rate; }
    // The zero point at which the clock reads `time` at `now`.
    double zeroPointFor(double now, double time) const { return now - time / rate; }
    // The clock reads `time` at `now`.
    void holdAt(double now, double time) { zeroPoint = zeroPointFor(now, time); }
    void stop() { zeroPoint = 0; }

    // Whether the picture of `time` is shown at the display refresh at `now`:
    // at the refresh nearest its time, `lead` being half the host seconds
    // between refreshes. A picture more than clockJumpLimit from the clock
    // (after a seek, a pause or a stall) makes the clock jump to it and is due. With
    // dueAtOnce (a seek or a step lands while not playing) the picture is
    // due and the clock starts from it.
    bool isPictureDue(double now, double time, double lead, bool dueAtOnce);
};

// A movie clock that one thread at a time sets and any thread reads whole,
// without a lock: the render callback must not wait. A reader that meets a
// change under way reads again.
class SharedMovieClock {
public:
    SharedMovieClock() = default;
    SharedMovieClock(const SharedMovieClock &) = delete;
    SharedMovieClock &operator=(const SharedMovieClock &) = delete;

    MovieClock load() const;
    void store(const MovieClock &clock);
    operator MovieClock() const { return load(); }
    SharedMovieClock &operator=(const MovieClock &clock)
    {
        store(clock);
        return *this;
    }

private:
    // Odd while a change is under way.
    std::atomic<uint32_t> _sequence{0};
    std::atomic<double> _zeroPoint{0};
    std::atomic<double> _rate{1};
};

// The time between the display's refreshes, from their stamps: half of it
// is how early a picture may be shown (at the refresh nearest its time).
class RefreshPace {
public:
    // A stamped refresh at host seconds `now`.
    void refreshAt(double now);
    double lead() const { return _interval / 2; }

private:
    double _last = 0;
    double _interval = 0;
};

// The zero point the sound implies, from the audio output's render callback
// to the display. Lock-free: the callback must not wait.
class SoundClock {
public:
    // The sample of movie time `time` is heard at host seconds `heardAt`, on
    // a clock of that rate.
    void heard(double heardAt, double time, double rate) { _zeroPoint = MovieClock::stoppedAt(rate).zeroPointFor(heardAt, time); }
    // What was heard no longer counts (a seek or a pause cleared the sound).
    void forget() { _zeroPoint = 0; }
    // A running clock takes the zero point last heard, once.
    void applyTo(MovieClock &clock);

private:
    std::atomic<double> _zeroPoint{0};
};
