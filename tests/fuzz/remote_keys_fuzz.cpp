// The events of a remote's input device, as the kernel passes on whatever
// the device sends: every four bytes are a type, a code (two bytes) and a
// value; a type byte of 0xff lets the hold delay pass instead. The buttons
// reported stay balanced: one down at a time, each release after its press.
#include "FuzzSupport.h"
#include "Platform/RemoteControl.h"
#include "Platform/RemoteKeyTranslator.h"
#include "Platform/RunLoopTimer.h"

#include <cstdlib>
#include <functional>

namespace {

// The one hold timer, fired by the input.
struct FuzzTimer : RunLoopTimer {
    void start(double seconds, bool, std::function<void()> callback) override
    {
        interval_ = seconds;
        fire = std::move(callback);
        active = true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    double interval() const override { return interval_; }

    std::function<void()> fire;
    double interval_ = 0;
    bool active = false;
};

FuzzTimer *timer = nullptr;

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    setRunLoopTimerFactory([] {
        auto made = std::make_unique<FuzzTimer>();
        timer = made.get();
        return made;
    });
    int down = 0;
    RemoteKeyTranslator keys([&](int button, bool pressed) {
        if (pressed == (down != 0) || (!pressed && button != down))
            std::abort();
        down = pressed ? button : 0;
    });
    for (size_t i = 0; i + 4 <= size; i += 4) {
        if (data[i] == 0xff) {
            if (timer->active) {
                timer->active = false;
                const std::function<void()> fire = timer->fire;
                fire();
            }
            continue;
        }
        const unsigned code = unsigned(data[i + 1]) | unsigned(data[i + 2]) << 8;
        keys.inputEvent(data[i], code, int(int8_t(data[i + 3])));
    }
    keys.reset();
    if (down)
        std::abort();
    setRunLoopTimerFactory(nullptr);
    timer = nullptr;
    return 0;
}
