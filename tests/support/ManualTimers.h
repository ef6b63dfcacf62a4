#pragma once
// Run-loop timers that fire only when the test moves time on: while
// installed, every timer made by makeRunLoopTimer is one of these, driven by
// the clock of this object.
#include "Platform/RunLoopTimer.h"
#include "support/ManualClock.h"

#include <memory>
#include <vector>

namespace TestSupport {

class ManualTimers {
public:
    ManualTimers();
    ~ManualTimers();
    ManualTimers(const ManualTimers &) = delete;
    ManualTimers &operator=(const ManualTimers &) = delete;

    // Moves time on by that much, firing every timer that falls due on the
    // way, each at its own time, in time order.
    void advance(double seconds);
    uint64_t now() const { return _clock.now(); }

    struct Timer;

private:
    ManualClock _clock;
    std::shared_ptr<std::vector<Timer *>> _timers;
};

}
