#pragma once
// Turns the key events of a remote's input device into the remote's button
// identifiers (RemoteControl.h). Volume and up/down keys report their press
// and release at once. Menu, play and the left/right keys are simulated as
// the remote shows them: a release before the hold delay reports a click
// (pressed, then released), a button still down after it reports its
// "held" identifier pressed, and released at its release. Key repeats of
// the kernel are ignored.
#include "Platform/RunLoopTimer.h"

#include <functional>
#include <memory>

class RemoteKeyTranslator {
public:
    using Report = std::function<void(int buttonID, bool pressedDown)>;
    static constexpr double holdDelay = 0.5;

    explicit RemoteKeyTranslator(Report report);

    // One event of the device: its type, code and value (1 press, 0 release,
    // 2 repeat for keys).
    void inputEvent(unsigned type, unsigned code, int value);
    // The device's state was lost or it stops being read: a held button is
    // released; a pending click is dropped.
    void reset();

    // The button of a key code; 0 for a key that is not a remote's.
    static int buttonForKey(unsigned code);
    // The key codes buttonForKey knows.
    static const std::initializer_list<unsigned> &remoteKeys();

private:
    void press(unsigned code, int button);
    void release();
    void holdReached();

    Report _report;
    std::unique_ptr<RunLoopTimer> _holdTimer;
    unsigned _downKey = 0;
    int _downButton = 0;
    bool _held = false;
};
