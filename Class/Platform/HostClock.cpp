#include "Platform/HostClock.h"

#include <time.h>

uint64_t hostTimeNow()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000000ull + uint64_t(ts.tv_nsec);
}

namespace {
class SystemHostClock final : public HostClock {
public:
    uint64_t now() const override { return hostTimeNow(); }
};
}

// Kept to the end of the process, as the system log that reads it: threads
// still logging while the process exits (the settings' writer) find it.
HostClock &HostClock::system()
{
    static HostClock *const clock = new SystemHostClock;
    return *clock;
}
