/*
 * Runs blocking animations: animate() spins a nested event loop until its QVariantAnimation
 * finishes, while Scope objects keep a shared count that isRunning() reads.
 */
#include "ScreenTransition.h"

#include "Platform/TimerScheduler.h"

#include <QEventLoop>
#include <QVariantAnimation>

#include <cmath>

namespace ScreenTransition {

namespace {

// A count, not a flag: animate() opens a Scope of its own inside a caller's, so isRunning() turns
// false only when the outermost Scope ends.
int running = 0;

}

bool isRunning()
{
    return running > 0;
}

Scope::Scope()
{
    ++running;
    TimerScheduler::holdMainTimers();
}

Scope::~Scope()
{
    --running;
    TimerScheduler::releaseMainTimers();
}

void animate(double seconds, const std::function<void(double progress)> &step)
{
    if (seconds > 0) {
        const Scope scope;
        QVariantAnimation animation;
        animation.setStartValue(0.0);
        animation.setEndValue(1.0);
        animation.setDuration(int(std::lround(seconds * 1000)));
        QEventLoop loop;
        QObject::connect(&animation, &QVariantAnimation::valueChanged, &loop,
                         [&](const QVariant &value) { step(value.toDouble()); });
        QObject::connect(&animation, &QAbstractAnimation::finished, &loop, &QEventLoop::quit);
        animation.start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // For a duration of 0 or less this is the only step.
    step(1.0);
}

}
