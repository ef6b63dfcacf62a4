#pragma once
// What tells FFmpeg's reads of one open file to give up: a deadline and a
// cancel flag of another thread. FFmpeg copies the callback into every layer
// of the open file, so this object stays as long as the file is open and
// whoever owns the file changes its fields.
#include <atomic>
#include <chrono>

extern "C" {
#include <libavformat/avio.h>
}

class ReadInterrupt {
public:
    using Clock = std::chrono::steady_clock;

    AVIOInterruptCB callback() { return AVIOInterruptCB{&ReadInterrupt::interrupted, this}; }

    // Reads give up after `seconds` from now; clearDeadline: never.
    void setDeadline(double seconds);
    void clearDeadline() { _deadline = Clock::time_point::max(); }
    // Reads give up while *flag is set; none: no flag.
    void setCancelFlag(const std::atomic<bool> *flag) { _cancel = flag; }

    bool isInterrupted() const;

private:
    static int interrupted(void *opaque);

    std::atomic<Clock::time_point> _deadline{Clock::time_point::max()};
    std::atomic<const std::atomic<bool> *> _cancel{nullptr};
};
