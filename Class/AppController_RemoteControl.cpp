// The remote control of the application controller: the input component,
// listening while "SupportAppleRemote" is on and the application is active,
// the repeat of the buttons that act while held, and each button's command.
#include "AppController.h"

#include "MainWindow.h"
#include "Movie/ZMovie.h"
#include "Platform/SystemLog.h"
#include "RemoteScreenModes.h"
#include "View/ZMovieView.h"

#include <QApplication>

namespace {

using RemoteAction = void (AppController::*)();

// The buttons that act at the press and again while held.
bool isRepeatingRemoteButton(int buttonID)
{
    // A plain press of Right or Left is not in this list: it acts once, and the separate hold
    // identifiers do the repeating.
    return buttonID == RemoteButton::Plus || buttonID == RemoteButton::Minus ||
           buttonID == RemoteButton::RightHold || buttonID == RemoteButton::LeftHold;
}

// The command of a button; none for an identifier the remote does not send.
RemoteAction remoteButtonAction(int buttonID)
{
    // RightHold and LeftHold share the actions of the plain buttons, so the difference between a
    // tap and a hold lies in isRepeatingRemoteButton alone. An identifier added there needs a case
    // here too, or its repeat finds no action.
    switch (buttonID) {
    case RemoteButton::Plus:
        return &AppController::remoteControlPlusAction;
    case RemoteButton::Minus:
        return &AppController::remoteControlMinusAction;
    case RemoteButton::Menu:
        return &AppController::remoteControlMenuAction;
    case RemoteButton::Play:
        return &AppController::remoteControlPlayAction;
    case RemoteButton::Right:
    case RemoteButton::RightHold:
        return &AppController::remoteControlRightAction;
    case RemoteButton::Left:
    case RemoteButton::LeftHold:
        return &AppController::remoteControlLeftAction;
    case RemoteButton::MenuHold:
        return &AppController::remoteControlMenuHoldAction;
    case RemoteButton::PlayHold:
        return &AppController::remoteControlPlayHoldAction;
    default:
        return nullptr;
    }
}


// The component's delegate: buttons and media-player requests go to the
// controller.
class RemoteDelegate : public RemoteControlDelegate {
public:
    // Keeps a plain reference, so the controller must outlive the delegate. cleanupRemoteControl
    // ends the delegate's life explicitly.
    explicit RemoteDelegate(AppController &controller) : _controller(controller) {}
    void sendRemoteButtonEvent(int buttonID, bool pressedDown, RemoteControl *remoteControl) override
    {
        _controller.sendRemoteButtonEvent(buttonID, pressedDown, remoteControl);
    }
    void mediaPlayerCommand(MediaCommand command, qint64 microseconds) override
    {
        _controller.mediaPlayerCommand(command, microseconds);
    }
    void mediaPlayerSetVolume(double volume) override { _controller.mediaPlayerSetVolume(volume); }
    MediaPlayerState mediaPlayerState() const override { return _controller.mediaPlayerState(); }

private:
    AppController &_controller;
};

}

void AppController::initRemoteControl()
{
    // A second call changes nothing; after cleanupRemoteControl the component can be made anew.
    if (_remoteInput)
        return;
    // The delegate is made first because the component is constructed with a reference to it.
    _remoteDelegate = std::make_unique<RemoteDelegate>(*this);
    _remoteInput = std::make_unique<RemoteControl>(*_remoteDelegate);
    _remoteInput->addDevice(RemoteDeviceKind::InputDeviceRemotes);
    _remoteInput->addDevice(RemoteDeviceKind::MediaKeys);
    _remoteInput->setExclusive(true);
    _remoteControlRepeatTimer = makeRunLoopTimer();
}

void AppController::cleanupRemoteControl()
{
    // Listening and the repeat are stopped before anything is destroyed, as the timer's callback
    // uses this controller and the raw timer pointer. The component then goes before the delegate
    // it was given.
    stopRemoteControl();
    stopRemoteControlRepeatTimer();
    _remoteInput.reset();
    _remoteDelegate.reset();
    _remoteControlRepeatTimer.reset();
}

void AppController::startRemoteControl()
{
    if (_remoteInput && !_remoteInput->isListening())
        _remoteInput->startListening();
}

void AppController::stopRemoteControl()
{
    if (_remoteInput && _remoteInput->isListening()) {
        _remoteInput->stopListening();
        // A button held while listening stopped sends no release.
        stopRemoteControlRepeatTimer();
    }
}

void AppController::setRemoteScreenModes(RemoteScreenModes *modes)
{
    // The controller does not take ownership. Passing null goes back to its own screen modes.
    _remoteScreenModes = modes;
}

RemoteScreenModes &AppController::remoteScreenModes() const
{
    return _remoteScreenModes ? *_remoteScreenModes : *_ownScreenModes;
}

void AppController::sendRemoteButtonEvent(int buttonID, bool pressedDown, RemoteControl *)
{
    remoteButton(buttonID, pressedDown, 1);
}

void AppController::remoteButton(int buttonID, bool pressedDown, int)
{
    zLogDebug("remoteButton: %d %s", buttonID, pressedDown ? "pressed" : "released");
    // A held Plus acts at the press, again after 0.5 s and from then on every 0.01 s until the
    // release. The identifier is stored before remoteControlRepeat because that method reads it
    // from the member, and the null timer marks the direct call, which must not switch to the
    // short interval.
    if (isRepeatingRemoteButton(buttonID)) {
        if (pressedDown) {
            _remoteControlRepeatButtonID = buttonID;
            remoteControlRepeat(nullptr);
            startRemoteControlRepeatTimer(0.5);
        } else {
            stopRemoteControlRepeatTimer();
        }
        return;
    }
    // These buttons act at the press; their release and unknown identifiers do nothing.
    if (const RemoteAction action = remoteButtonAction(buttonID); pressedDown && action)
        (this->*action)();
}

void AppController::startRemoteControlRepeatTimer(double interval)
{
    // The lock covers starting the timer, not the button's action. remoteControlRepeat must stay
    // outside it: it calls this method again to shorten the interval, and a std::mutex cannot be
    // locked twice by the same thread.
    std::lock_guard<std::mutex> guard(_remoteControlRepeatTimerLock);
    // Without a timer, before initRemoteControl or after the cleanup, a press still acts once but
    // does not repeat.
    if (!_remoteControlRepeatTimer)
        return;
    RunLoopTimer *timer = _remoteControlRepeatTimer.get();
    timer->start(interval, true, [this, timer] { remoteControlRepeat(timer); });
}

void AppController::stopRemoteControlRepeatTimer()
{
    std::lock_guard<std::mutex> guard(_remoteControlRepeatTimerLock);
    if (_remoteControlRepeatTimer)
        _remoteControlRepeatTimer->stop();
}

void AppController::remoteControlRepeat(RunLoopTimer *timer)
{
    // After the first repeat the button acts every hundredth of a second.
    if (timer && timer->interval() > 0.01)
        startRemoteControlRepeatTimer(0.01);
    if (const RemoteAction action = remoteButtonAction(_remoteControlRepeatButtonID);
        action && isRepeatingRemoteButton(_remoteControlRepeatButtonID))
        (this->*action)();
}

bool AppController::isMovieViewFirstResponder() const
{
    // There is no active window while another application is in front, and the answer is then
    // false.
    const QWidget *key = QApplication::activeWindow();
    return key && _movieView && key->focusWidget() == _movieView.data();
}

void AppController::remoteControlPlusAction()
{
    // Plus and Minus change the volume while the movie view has the keyboard focus; otherwise they
    // move the selection of the current screen modes.
    if (isMovieViewFirstResponder())
        volumeUp();
    else
        remoteScreenModes().selectUpper();
}

void AppController::remoteControlMinusAction()
{
    if (isMovieViewFirstResponder())
        volumeDown();
    else
        remoteScreenModes().selectLower();
}

void AppController::remoteControlLeftAction()
{
    seekBackward(0);
}

void AppController::remoteControlRightAction()
{
    seekForward(0);
}

void AppController::remoteControlPlayAction()
{
    // With the main window active, Play depends on the movie: none starts the navigation, a moving
    // one (any rate but 0, so backward too) pauses, and a stopped one goes to full screen before
    // it plays. With another window active, a running navigation opens its current item, and
    // failing that the ordinary play command runs.
    if (_mainWindow && QApplication::activeWindow() == _mainWindow) {
        if (!_movie) {
            beginFullNavigation();
        } else if (_movie->rate() != 0) {
            pause();
        } else {
            remoteScreenModes().beginFullScreen();
            play();
        }
        return;
    }
    if (remoteScreenModes().isNavigating()) {
        remoteScreenModes().openCurrent();
        return;
    }
    playAction();
}

void AppController::remoteControlPlayHoldAction()
{
    // The normal shut-down: the event loop ends and the application's
    // termination step saves the state.
    QCoreApplication::quit();
}

void AppController::remoteControlMenuAction()
{
    // During the navigation this steps back instead of switching full screen; see
    // fullScreenAction.
    fullScreenAction();
}

void AppController::remoteControlMenuHoldAction()
{
    remoteScreenModes().fullNavigationAction();
}
