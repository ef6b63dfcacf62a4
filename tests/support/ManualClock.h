#pragma once
// A host clock that moves only when told to, for driving playback without
// real time.
#include "Platform/HostClock.h"

#include <atomic>

namespace TestSupport {

class ManualClock : public HostClock {
public:
    uint64_t now() const override { return _now; }
    void advance(double seconds) { _now += uint64_t(seconds * ticksPerSecond); }
    // Moves on to `ticks`, when that is later than now.
    void advanceTo(uint64_t ticks)
    {
        if (ticks > _now)
            _now = ticks;
    }

private:
    std::atomic<uint64_t> _now{uint64_t(1000 * ticksPerSecond)};
};

}
