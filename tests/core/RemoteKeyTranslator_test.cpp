// The buttons a remote's key events give, with the click and hold
// simulation driven by hand-moved timers.
#include "Platform/RemoteControl.h"
#include "Platform/RemoteKeyTranslator.h"
#include "support/ManualTimers.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <utility>
#include <vector>

namespace {

using Reports = std::vector<std::pair<int, bool>>;

// Describes one move of a simulated remote: a key event and the time that follows it. A case
// strings such moves together, the test feeds them to a RemoteKeyTranslator and moves the manual
// timers on, and the collected button reports must match the expected list in full. Time passes
// only where a step says so, which makes holds exact and quick to test.
struct KeyStep {
    unsigned code;
    int value;          // 1 press, 0 release, 2 repeat; -1: only time passes
    double after;       // seconds that pass after the event
};

struct KeyCase {
    // Becomes the end of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char *name;
    std::vector<KeyStep> steps;
    Reports reports;
};

class RemoteKeyTranslatorTest : public ::testing::TestWithParam<KeyCase> {};

}

TEST_P(RemoteKeyTranslatorTest, ReportsTheRemotesButtons)
{
    TestSupport::ManualTimers timers;
    Reports reports;
    RemoteKeyTranslator keys([&](int button, bool pressed) { reports.emplace_back(button, pressed); });
    for (const KeyStep &step : GetParam().steps) {
        if (step.value >= 0) {
            keys.inputEvent(EV_KEY, step.code, step.value);
            // Input devices close each group of events with this marker; it must not produce a
            // report of its own.
            keys.inputEvent(EV_SYN, SYN_REPORT, 0);
        }
        // Time moves after the event, so the time given with a press is how long the key is down
        // before the next step.
        timers.advance(step.after);
    }
    EXPECT_EQ(reports, GetParam().reports);
}

// Play, Menu, Left and Right wait to see what the press becomes: let go after 0.3 seconds, Play
// gives a click, while Right held for exactly 0.5 gives RightHold. Left followed by volume up
// after 0.1 seconds gives nothing, even though another 0.6 pass before its release.
INSTANTIATE_TEST_SUITE_P(
    Keys, RemoteKeyTranslatorTest,
    ::testing::Values(
        KeyCase{"VolumeUpActsAtPressAndRelease",
                {{KEY_VOLUMEUP, 1, 1.0}, {KEY_VOLUMEUP, 2, 0.1}, {KEY_VOLUMEUP, 0, 0}},
                {{RemoteButton::Plus, true}, {RemoteButton::Plus, false}}},
        KeyCase{"DownKeyIsMinus", {{KEY_DOWN, 1, 0}, {KEY_DOWN, 0, 0}},
                {{RemoteButton::Minus, true}, {RemoteButton::Minus, false}}},
        KeyCase{"ShortPlayIsAClickAtRelease",
                {{KEY_PLAYPAUSE, 1, 0.3}, {KEY_PLAYPAUSE, 0, 1.0}},
                {{RemoteButton::Play, true}, {RemoteButton::Play, false}}},
        KeyCase{"HeldPlayIsPlayHold",
                {{KEY_PLAYPAUSE, 1, 0.49}, {0, -1, 0.01}, {KEY_PLAYPAUSE, 2, 0.5}, {KEY_PLAYPAUSE, 0, 0}},
                {{RemoteButton::PlayHold, true}, {RemoteButton::PlayHold, false}}},
        KeyCase{"HeldMenuIsMenuHold", {{KEY_MENU, 1, 0.6}, {KEY_MENU, 0, 0}},
                {{RemoteButton::MenuHold, true}, {RemoteButton::MenuHold, false}}},
        KeyCase{"HeldRightIsRightHold", {{KEY_NEXTSONG, 1, 0.5}, {KEY_NEXTSONG, 0, 0}},
                {{RemoteButton::RightHold, true}, {RemoteButton::RightHold, false}}},
        KeyCase{"ShortLeftIsLeft", {{KEY_PREVIOUSSONG, 1, 0.1}, {KEY_PREVIOUSSONG, 0, 0}},
                {{RemoteButton::Left, true}, {RemoteButton::Left, false}}},
        KeyCase{"AnotherPressEndsTheFirstWithoutAClick",
                {{KEY_LEFT, 1, 0.1}, {KEY_VOLUMEUP, 1, 0.6}, {KEY_LEFT, 0, 0}, {KEY_VOLUMEUP, 0, 0}},
                {{RemoteButton::Plus, true}, {RemoteButton::Plus, false}}},
        KeyCase{"KeysOfNoRemoteButtonAreIgnored", {{KEY_A, 1, 0.6}, {KEY_A, 0, 0}, {KEY_ENTER, 1, 0}}, {}},
        KeyCase{"AReleaseWithoutItsPressIsIgnored", {{KEY_MENU, 0, 1.0}}, {}}),
    [](const ::testing::TestParamInfo<KeyCase> &info) { return std::string(info.param.name); });

TEST(RemoteKeyTranslator, AResetReleasesAHeldButtonAndDropsAPendingClick)
{
    TestSupport::ManualTimers timers;
    Reports reports;
    RemoteKeyTranslator keys([&](int button, bool pressed) { reports.emplace_back(button, pressed); });
    keys.inputEvent(EV_KEY, KEY_REWIND, 1);
    timers.advance(0.7);
    // After 0.7 seconds the hold has been reported as pressed, so the reset owes its release; the
    // key's own release afterwards must add nothing.
    keys.reset();
    keys.inputEvent(EV_KEY, KEY_REWIND, 0);
    keys.inputEvent(EV_KEY, KEY_PLAY, 1);
    keys.reset();
    // Long enough for a hold, had the reset left the timer of KEY_PLAY running.
    timers.advance(1.0);
    EXPECT_EQ(reports, (Reports{{RemoteButton::LeftHold, true}, {RemoteButton::LeftHold, false}}));
}
