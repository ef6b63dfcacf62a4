#pragma once
// The host clock: CLOCK_MONOTONIC in nanoseconds (1e9 ticks per second).
// Engines take it through this interface so tests can drive time by hand.
#include <cstdint>

class HostClock {
public:
    static constexpr double ticksPerSecond = 1e9;

    virtual ~HostClock() = default;
    virtual uint64_t now() const = 0;

    double nowSeconds() const { return double(now()) / ticksPerSecond; }

    // The clock of the machine, shared by the whole process.
    static HostClock &system();
};

uint64_t hostTimeNow();
