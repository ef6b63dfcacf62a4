#pragma once
// The movie clock of the FFmpeg engine: movie time is host time in seconds
// less a zero point. The display holds it at the shown picture while paused
// and jumps it to a picture after a seek or a stall; the audio output's
// correction moves it by small steps. A zero point of 0 means the clock does
// not run: nothing has been shown by a stamped display refresh since the last
// play or pause.
#include "Platform/HostClock.h"

#include <cstdint>

struct MovieClock {
    double zeroPoint = 0;

    static double hostSeconds(uint64_t hostTime) { return double(hostTime) / HostClock::ticksPerSecond; }

    bool isRunning() const { return zeroPoint != 0; }
    // The movie time at `now` (host seconds).
    double timeAt(double now) const { return now - zeroPoint; }
    // The clock reads `time` at `now`.
    void holdAt(double now, double time) { zeroPoint = now - time; }
    void stop() { zeroPoint = 0; }
    // Sound heard `correction` seconds late moves the clock that much back.
    void correct(double correction) { zeroPoint -= correction; }
};
