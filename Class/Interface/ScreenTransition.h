#pragma once
// The blocking animations of the screen modes. Each runs in an event loop
// of its own and returns when done; meanwhile user input waits in the
// queue, the main timers are held back (they fire when it ends), and
// isRunning() tells the controller's timers and commands that a screen mode
// is changing, so that none begins or ends another one.
#include <functional>

namespace ScreenTransition {

bool isRunning();

// Marks a whole transition (several animations and the steps between).
class Scope {
public:
    Scope();
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;
};

// Animates over the duration: step gets the progress from 0 to 1 at each
// frame, 1 last. A duration of 0 or less steps to 1 at once.
void animate(double seconds, const std::function<void(double progress)> &step);

}
