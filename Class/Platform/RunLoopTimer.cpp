/*
 * Supplies main-thread timers, from a replaceable factory or, without one, built on QTimer. The
 * factory is shared under a lock and copied out before it is called, so a factory may replace
 * itself without deadlock.
 */
#include "Platform/RunLoopTimer.h"

#include <QTimer>

#include <cmath>
#include <mutex>

namespace {

class QtRunLoopTimer : public RunLoopTimer {
public:
    QtRunLoopTimer()
    {
        _timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&_timer, &QTimer::timeout, [this] {
            // The callback may restart or stop this timer: it runs from a copy.
            const std::function<void()> fire = _fire;
            if (fire)
                fire();
        });
    }
    void start(double intervalSeconds, bool repeats, std::function<void()> fire) override
    {
        // Kept as given, while the Qt timer gets it rounded to whole milliseconds and never
        // negative: 0.5 becomes 500, and -1 or 0.0004 becomes 0, which fires on the next pass of
        // the event loop.
        _interval = intervalSeconds;
        _fire = std::move(fire);
        _timer.setSingleShot(!repeats);
        _timer.start(std::chrono::milliseconds(std::lround(std::max(0.0, intervalSeconds) * 1000)));
    }
    void stop() override { _timer.stop(); }
    bool isActive() const override { return _timer.isActive(); }
    double interval() const override { return _interval; }

private:
    QTimer _timer;
    std::function<void()> _fire;
    double _interval = 0;
};

std::mutex factoryLock;
RunLoopTimerFactory currentFactory;

}

std::unique_ptr<RunLoopTimer> makeRunLoopTimer()
{
    RunLoopTimerFactory factory;
    {
        std::lock_guard<std::mutex> guard(factoryLock);
        factory = currentFactory;
    }
    if (factory)
        return factory();
    return std::make_unique<QtRunLoopTimer>();
}

void setRunLoopTimerFactory(RunLoopTimerFactory factory)
{
    std::lock_guard<std::mutex> guard(factoryLock);
    currentFactory = std::move(factory);
}
