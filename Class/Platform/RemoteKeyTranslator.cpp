/*
 * Turns key presses and releases into button reports, tracking a single key at a time.
 * inputEvent() filters the events and hands them to press() and release(), while a one-shot timer
 * decides between click and hold for the buttons that have a held identifier. reset() is the
 * common way out of a press: it clears the state and reports the release that is still owed.
 */
#include "Platform/RemoteKeyTranslator.h"

#include "Platform/RemoteControl.h"

#include <linux/input-event-codes.h>

namespace {

// Must list the same codes as the switch in buttonForKey().
const std::initializer_list<unsigned> keys = {KEY_VOLUMEUP,   KEY_UP,         KEY_VOLUMEDOWN, KEY_DOWN,
                                              KEY_MENU,       KEY_CONTEXT_MENU, KEY_PLAYPAUSE, KEY_PLAY,
                                              KEY_OK,         KEY_SELECT,     KEY_NEXTSONG,   KEY_FASTFORWARD,
                                              KEY_RIGHT,      KEY_PREVIOUSSONG, KEY_REWIND,   KEY_LEFT};

// Buttons that report a click or a hold instead of their press.
int heldButton(int button)
{
    // Zero also tells the callers that the button has no hold and is reported directly.
    switch (button) {
    case RemoteButton::Menu:
        return RemoteButton::MenuHold;
    case RemoteButton::Play:
        return RemoteButton::PlayHold;
    case RemoteButton::Right:
        return RemoteButton::RightHold;
    case RemoteButton::Left:
        return RemoteButton::LeftHold;
    default:
        return 0;
    }
}

}

RemoteKeyTranslator::RemoteKeyTranslator(Report report) : _report(std::move(report)), _holdTimer(makeRunLoopTimer())
{
}

const std::initializer_list<unsigned> &RemoteKeyTranslator::remoteKeys()
{
    return keys;
}

int RemoteKeyTranslator::buttonForKey(unsigned code)
{
    switch (code) {
    case KEY_VOLUMEUP:
    case KEY_UP:
        return RemoteButton::Plus;
    case KEY_VOLUMEDOWN:
    case KEY_DOWN:
        return RemoteButton::Minus;
    case KEY_MENU:
    case KEY_CONTEXT_MENU:
        return RemoteButton::Menu;
    case KEY_PLAYPAUSE:
    case KEY_PLAY:
    case KEY_OK:
    case KEY_SELECT:
        return RemoteButton::Play;
    case KEY_NEXTSONG:
    case KEY_FASTFORWARD:
    case KEY_RIGHT:
        return RemoteButton::Right;
    case KEY_PREVIOUSSONG:
    case KEY_REWIND:
    case KEY_LEFT:
        return RemoteButton::Left;
    default:
        return 0;
    }
}

void RemoteKeyTranslator::inputEvent(unsigned type, unsigned code, int value)
{
    if (type != EV_KEY)
        return;
    const int button = buttonForKey(code);
    if (!button)
        return;
    // Repeats (value 2) match neither branch. A release is compared by key code, not by button:
    // with KEY_UP down, releasing KEY_VOLUMEUP changes nothing although both mean Plus. The late
    // release of a key that another press replaced is ignored too.
    if (value == 1)
        press(code, button);
    else if (value == 0 && code == _downKey && _downButton)
        release();
}

void RemoteKeyTranslator::press(unsigned code, int button)
{
    // A remote holds one button at a time: another press ends the first.
    if (_downButton)
        reset();
    _downKey = code;
    _downButton = button;
    _held = false;
    if (!heldButton(button)) {
        _report(button, true);
        return;
    }
    _holdTimer->start(holdDelay, false, [this] { holdReached(); });
}

void RemoteKeyTranslator::holdReached()
{
    if (!_downButton || _held)
        return;
    _held = true;
    _report(heldButton(_downButton), true);
}

void RemoteKeyTranslator::release()
{
    // A button simulated as click or hold that did not reach the hold clicks.
    const int button = _downButton;
    // Worked out before reset() clears the state. Menu let go after 0.2 s reports Menu pressed and
    // released here; let go after 0.8 s, it has reported MenuHold at 0.5 s and reset() reports
    // that one's release.
    const bool click = heldButton(button) && !_held;
    reset();
    if (click) {
        _report(button, true);
        _report(button, false);
    }
}

void RemoteKeyTranslator::reset()
{
    // The state is copied and cleared before anything is reported, so a callback that calls back
    // in finds no button down. A pending click matches neither report below and ends silently.
    const int button = _downButton;
    const bool held = _held;
    _holdTimer->stop();
    _downButton = 0;
    _downKey = 0;
    _held = false;
    if (!button)
        return;
    if (!heldButton(button))
        _report(button, false);
    else if (held)
        _report(heldButton(button), false);
}
