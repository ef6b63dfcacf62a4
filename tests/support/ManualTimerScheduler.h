#pragma once
// A timer scheduler whose time moves only when the test advances it: the
// timers that come due fire in time order, each at its own time.
#include "Platform/TimerScheduler.h"

#include <map>
#include <utility>

namespace TestSupport {

class ManualTimerScheduler : public TimerScheduler {
public:
    double now() const override { return _now; }
    TimerId schedule(double delay, std::function<void()> fire) override
    {
        const TimerId id = ++_lastId;
        _timers.emplace(std::make_pair(_now + delay, id), std::move(fire));
        return id;
    }
    void cancel(TimerId timer) override
    {
        for (auto entry = _timers.begin(); entry != _timers.end(); ++entry)
            if (entry->first.second == timer) {
                _timers.erase(entry);
                return;
            }
    }

    void advance(double seconds)
    {
        const double end = _now + seconds;
        while (!_timers.empty() && _timers.begin()->first.first <= end) {
            auto first = _timers.begin();
            _now = first->first.first;
            const std::function<void()> fire = std::move(first->second);
            _timers.erase(first);
            fire();
        }
        _now = end;
    }
    bool hasTimers() const { return !_timers.empty(); }

private:
    double _now = 100;
    TimerId _lastId = 0;
    // By due time, then by order of scheduling.
    std::map<std::pair<double, TimerId>, std::function<void()>> _timers;
};

}
