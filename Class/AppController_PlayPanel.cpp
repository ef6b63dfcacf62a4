// The full-screen play panel of the application controller: its controls
// wired like the main window's transport, its title following the open movie.
// The full-screen controller shows it, moves it and hides it.
#include "AppController.h"

#include "Dashcam/ControlPanel.h"
#include "Interface/HoverButton.h"
#include "Interface/PlayPanel.h"
#include "Interface/PlayPanelForFullScreen.h"
#include "Interface/SeekSlider.h"
#include "Interface/SkinStyle.h"
#include "Interface/TimeTextField.h"
#include "MainWindow.h"
#include "Movie/ZMovie.h"
#include "View/ZMovieView.h"

#include <QLabel>
#include <QSlider>

// Builds the panel once its collaborators exist, then routes its buttons and sliders into the same
// action methods the rest of the controller uses, so the panel keeps no playback logic here.
void AppController::initPlayPanel()
{
    _playPanel = std::make_unique<PlayPanel>();
    _playPanel->setMovieView(_movieView);
    _playPanel->setAppController(this);
    _playPanel->setControlPanel(mControlPanel);
    // Takes a reference to the panel, so the panel has to be created first. The controller keeps
    // ownership of both and hands out only a raw pointer.
    _playPanelForFullScreen = std::make_unique<PlayPanelForFullScreen>(*_playPanel);
    setFullScreenPlayPanel(_playPanelForFullScreen.get());
    // These borrowed pointers let updateTimeUI, updatePlayUI and setTimeFields drive both sets of
    // controls. Those methods test them for null, so they also work before the panel is built.
    _fsSeekSlider = _playPanel->seekSlider();
    _fsPlayButton = _playPanel->playButton();
    _fsLTimeTextField = _playPanel->lTimeTextField();
    _fsRTimeTextField = _playPanel->rTimeTextField();
    _fsVolumeSlider = _playPanel->volumeSlider();
    connect(_fsPlayButton, &QAbstractButton::clicked, this, &AppController::playAction);
    // The tags -10 and 10 select the first seek interval in seekAction; they are not seconds.
    connect(_playPanel->prevSeekButton(), &QAbstractButton::clicked, this, [this] { seekAction(-10); });
    connect(_playPanel->nextSeekButton(), &QAbstractButton::clicked, this, [this] { seekAction(10); });
    connect(_fsSeekSlider, &SeekSlider::seekRequested, this, [this] { gotoTime(_fsSeekSlider->value()); });
    connect(_playPanel->rTimeTextField(), &TimeTextField::clicked, this, [this] { viewDurationAction(); });
    connectVolumeSlider(_fsVolumeSlider);
    // The volume slider takes the full-screen volume skin over the panel's.
    SkinStyle::apply(_fsVolumeSlider, QStringLiteral("FSVolume"));
    _fsMuteButton = _playPanel->muteButton();
    connectMuteButton(_fsMuteButton);
    // Runs last, when the panel's slider and mute button are both known to the controller.
    updateVolumeUI();
}

PlayPanel *AppController::playPanel() const
{
    return _playPanel.get();
}

void AppController::fadeOutPlayPanel()
{
    if (_playPanel && _playPanel->isVisible())
        _playPanel->orderOutWithFadeOut();
}

void AppController::updatePlayPanelRangeRepeatUI()
{
    // Range repeat can change before the panel exists.
    if (!_fsSeekSlider)
        return;
    // Clearing first keeps an old range from surviving when the main seek bar, which holds the
    // real one, has none.
    _fsSeekSlider->clearRepeat();
    if (_seekSlider && _seekSlider->repeatEnabled()) {
        _fsSeekSlider->setRepeatBeginning(_seekSlider->repeatBeginning());
        _fsSeekSlider->setRepeatEnd(_seekSlider->repeatEnd());
    }
}

void AppController::updatePlayPanelForMovie()
{
    if (!_playPanel)
        return;
    // With no movie the panel gets an empty URL and a duration of 0, which resets what the last
    // movie left.
    _playPanel->setMovieURL(_movie ? _movie->url() : QUrl());
    _fsSeekSlider->setDuration(_movie ? _movie->duration() : 0);
    _fsSeekSlider->setIndexedDuration(0);
    updatePlayPanelRangeRepeatUI();
}
