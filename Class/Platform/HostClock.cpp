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

HostClock &HostClock::system()
{
    static SystemHostClock clock;
    return clock;
}
