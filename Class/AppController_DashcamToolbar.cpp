// The dashcam toolbar of the application controller: its outlets, state
// images and tool tips, the enabling of the channel and transport buttons,
// and the camera, list and map, speed unit, flip, stop and logging-only
// buttons.
#include "AppController.h"

#include "Platform/FileSystemName.h"
#include "Platform/Localization.h"

#include "Dashcam/ControlPanel.h"
#include "Dashcam/DashcamAlert.h"
#include "Dashcam/DashcamText.h"
#include "Dashcam/RecordingTableView.h"
#include "DashcamArea.h"
#include "DashcamToolbar.h"
#include "Interface/HoverButton.h"
#include "MainWindow.h"
#include "Movie/ZMovie.h"
#include "Platform/SystemLog.h"
#include "View/MoviePictureControls.h"
#include "View/ZMovieView.h"

#include <QAbstractButton>

namespace {

// Whether the camera's video track opened, so that it can be shown.
bool canShowCamera(const ZMovie *movie, bool front)
{
    // Track 0 is the front camera and track 1 the rear one. The size is tested before the track is
    // indexed, so a movie with one track gives false for the rear camera: 1 is not below 1.
    const size_t index = front ? 0 : 1;
    return movie && index < movie->videoTracks().size() && movie->videoTracks()[index]->impl()->canSetEnabled();
}

}

void AppController::setDashcamToolbar(const DashcamToolbar &toolbar)
{
    // Only the address is kept, so the toolbar must live as long as the controller uses it. Until
    // this call the pointer is null, which is why the other methods test it.
    mToolbar = &toolbar;
    // Serves the slots that take no argument. The print, previous and next buttons have to pass
    // one, so they are connected with lambdas of their own.
    const auto on = [this](QAbstractButton *button, void (AppController::*action)()) {
        connect(button, &QAbstractButton::clicked, this, action);
    };
    on(toolbar.mBtn1Ch, &AppController::touchBtn1ch);
    on(toolbar.mBtn2Ch, &AppController::touchBtn2ch);
    on(toolbar.mBtnFileList, &AppController::touchBtnFileList);
    on(toolbar.mBtnMap, &AppController::touchBtnMap);
    on(toolbar.mBtnVelocity, &AppController::touchBtnVelocity);
    on(toolbar.mBtnVertical, &AppController::touchBtnRightLeftTurn);
    on(toolbar.mBtnHorizontal, &AppController::touchBtnTopBottomTurn);
    on(toolbar.mBtnViewer, &AppController::touchBtnViewer);
    on(toolbar.mBtnSetup, &AppController::touchBtnSetup);
    on(toolbar.mBtnCapture, &AppController::touchBtnCapture);
    on(toolbar.mBtnZoom, &AppController::touchBtnZoom);
    on(toolbar.mBtnFileOpen, &AppController::touchBtnFileOpen);
    on(toolbar.mBtnStop, &AppController::touchBtnStop);
    on(toolbar.mBtnFullScreen, &AppController::fullScreenAction);
    connect(toolbar.mBtnPrint, &QAbstractButton::clicked, this, [this] { touchBtnPrint(0); });
    connect(toolbar.mBtnPlayPre, &QAbstractButton::clicked, this, [this] { prevNextMovieAction(-1); });
    connect(toolbar.mBtnPlayNext, &QAbstractButton::clicked, this, [this] { prevNextMovieAction(1); });
    connectColorSliders(toolbar);
}

void AppController::initButtonItem()
{
    if (mToolbar)
        mToolbar->mBtnZoom->hide();
}

void AppController::setViewItem()
{
    // List and map area get opposite values of the same flag, so they take turns in the column.
    // Each is tested separately because the two outlets are set by separate statements.
    if (mTlvFileList)
        mTlvFileList->setVisible(!mDashcam.isMapMode());
    if (mViewMapArea)
        mViewMapArea->setVisible(mDashcam.isMapMode());
}

void AppController::setButtonItem()
{
    // One test stands for all three buttons, since setKindButtons sets them together.
    if (mBtnFileTypeN) {
        mBtnFileTypeN->setChecked(mDashcam.kindFilter().mIsFileTypeN);
        mBtnFileTypeE->setChecked(mDashcam.kindFilter().mIsFileTypeE);
        mBtnFileTypeP->setChecked(mDashcam.kindFilter().mIsFileTypeP);
        setButtonImage(mBtnFileTypeN, mDashcam.kindFilter().mIsFileTypeN ? "type_n_on" : "type_n_off");
        setButtonImage(mBtnFileTypeE, mDashcam.kindFilter().mIsFileTypeE ? "type_e_on" : "type_e_off");
        setButtonImage(mBtnFileTypeP, mDashcam.kindFilter().mIsFileTypeP ? "type_p_on" : "type_p_off");
    }
    if (!mToolbar)
        return;
    // Both camera buttons follow one flag with the images reversed: in front camera mode they show
    // 1ch_on and 2ch_off, otherwise 1ch_off and 2ch_on.
    setButtonImage(mToolbar->mBtn1Ch, mDashcam.is1ChMode() ? "1ch_on" : "1ch_off");
    setButtonImage(mToolbar->mBtn2Ch, mDashcam.is1ChMode() ? "2ch_off" : "2ch_on");
    setButtonImage(mToolbar->mBtnFileList, mDashcam.isMapMode() ? "file_off" : "file_on");
    setButtonImage(mToolbar->mBtnMap, mDashcam.isMapMode() ? "map_on" : "map_off");
    setButtonImage(mToolbar->mBtnVelocity, mDashcam.isKmMode() ? "km_h" : "mi_h");
    // The names cross over here: mBtnVertical stands for the right-left flip and mBtnHorizontal
    // for the top-bottom flip. Their connections and tool tip keys are crossed in the same way, so
    // all three places must change together.
    setButtonImage(mToolbar->mBtnVertical, mDashcam.isRightLeftTurn() ? "ver_btn_on" : "ver_btn_off");
    setButtonImage(mToolbar->mBtnHorizontal, mDashcam.isTopBottomTurn() ? "hor_btn_on" : "hor_btn_off");
    // Without a current file there is no folder to name, and the button keeps the text it has.
    if (!mDashcam.currFileURL().isEmpty()) {
        const QString folder = currFileFolder();
        zLog("---> URL : %s", qUtf8Printable(folder));
        // A byte of the folder's name that is not UTF-8 shows as U+FFFD.
        mToolbar->mBtnFileOpen->setText(FileSystemName::displayed(folder));
        mToolbar->mBtnFileOpen->setToolTip(FileSystemName::displayed(folder));
    }
}

void AppController::setButtonToolTipItem()
{
    // The kind buttons and the toolbar arrive through different setters, so each group is guarded
    // by itself and one can get its tips without the other.
    if (mBtnFileTypeN) {
        mBtnFileTypeN->setToolTip(dashcamText(QStringLiteral("manually_file")));
        mBtnFileTypeE->setToolTip(dashcamText(QStringLiteral("event_file")));
        mBtnFileTypeP->setToolTip(dashcamText(QStringLiteral("parking_file")));
    }
    if (!mToolbar)
        return;
    const std::pair<QAbstractButton *, const char *> tips[] = {
        {mToolbar->mBtn1Ch, "setup_front_camera"}, {mToolbar->mBtn2Ch, "setup_rear_camera"},
        {mToolbar->mBtnViewer, "viewer_conf"},     {mToolbar->mBtnSetup, "cam_conf"},
        {mToolbar->mBtnPrint, "print"},            {mToolbar->mBtnCapture, "capture"},
        {mToolbar->mBtnFileList, "file_list"},     {mToolbar->mBtnMap, "map"},
        {mToolbar->mBtnFullScreen, "full_screen"}, {mToolbar->mBtnVertical, "horizontal"},
        {mToolbar->mBtnHorizontal, "vertical"},    {mToolbar->mBtnVolume, "setup_volume"},
        {mToolbar->mBtnColorReset, "reset"},       {mToolbar->mBtnPlayPre, "play_prev"},
        {_prevSeekButton, "back_sec"},             {_playButton, "play"},
        {mToolbar->mBtnStop, "stop_playback"},     {_nextSeekButton, "forward_sec"},
        {mToolbar->mBtnPlayNext, "play_next"},     {mToolbar->mBtnVelocity, "change_speed"},
    };
    // The table also holds the controller's own seek and play buttons, which do not come from the
    // toolbar and may be null; hence the test for each entry.
    for (const auto &[button, key] : tips) {
        if (button)
            button->setToolTip(dashcamText(QString::fromLatin1(key)));
    }
}

void AppController::refreshAfterFileOpenUIItem()
{
    // With no current item the session keeps its former file, and the button goes on showing that
    // file's folder.
    if (const PlaylistItemPtr item = _playlist->currentItem())
        mDashcam.setCurrFileURL(item->movieURL());
    setButtonItem();
}

void AppController::resetVideoModeData()
{
    // The session is reset before the redraw, which reads the modes from it. The panel is then put
    // on channel 1, the call that switchToChosenCamera makes for the front camera.
    mDashcam.resetVideoModeData();
    setButtonItem();
    if (mControlPanel)
        mControlPanel->setRtnCh1Enable();
}

void AppController::enableControlButton()
{
    setControlButtonsEnabled(true);
}

void AppController::disableControlButton()
{
    setControlButtonsEnabled(false);
}

void AppController::setControlButtonsEnabled(bool enabled)
{
    // The session learns the state even when there is no toolbar yet; only the buttons below
    // depend on one.
    mDashcam.setEnableControlButton(enabled);
    if (!mToolbar)
        return;
    // The window's own seek and play buttons follow the open movie
    // (updatePlayUI), so that a movie opened paused can always be played.
    for (QAbstractButton *button : {mToolbar->mBtnFullScreen, mToolbar->mBtn1Ch, mToolbar->mBtn2Ch,
                                    mToolbar->mBtnVertical, mToolbar->mBtnHorizontal, mToolbar->mBtnPlayPre,
                                    mToolbar->mBtnPlayNext})
        button->setEnabled(enabled);
    // A rear camera whose stream did not open cannot be chosen (a movie of
    // one camera keeps the button, which leaves it as it is).
    if (enabled && _movie && _movie->videoTracks().size() >= 2)
        mToolbar->mBtn2Ch->setEnabled(canShowCamera(_movie.get(), false));
}

void AppController::setVideoTrackAtIndex(int index, bool enabled)
{
    // The negative case is ruled out before the cast, which would turn -1 into a huge unsigned
    // number. An index past the last track is ignored as well.
    if (!_movie || index < 0 || size_t(index) >= _movie->videoTracks().size())
        return;
    _movie->videoTracks()[size_t(index)]->setEnabled(enabled);
    // Only a track being turned on becomes the selected one; turning a track off leaves the
    // selection alone.
    if (enabled)
        _movie->setSelectVideoTrack(index);
}

void AppController::touchBtn1ch()
{
    zLog("touchBtn1ch..");
    showCamera(true);
}

void AppController::touchBtn2ch()
{
    zLog("touchBtn2ch..");
    showCamera(false);
}

void AppController::showCamera(bool front)
{
    if (!_movie) {
        showNoMovieAlert();
        return;
    }
    // The session decides from the wanted camera and from whether its track can be shown; the
    // cases below only carry out its answer.
    switch (mDashcam.touchBtnCamera(front, canShowCamera(_movie.get(), front))) {
    case DashcamSession::CameraChoice::Shown:
        break;
    case DashcamSession::CameraChoice::Unavailable:
        // A movie of one camera has no rear track to show; a camera whose
        // stream did not open cannot be shown either.
        if (_movieView && _movie->videoTracks().size() >= 2)
            _movieView->setMessage(ZLocalized(front ? "The front camera cannot be shown" : "The rear camera cannot be shown"));
        break;
    case DashcamSession::CameraChoice::Chosen:
        // The buttons show the choice at once, while the tracks themselves change only when the
        // timer fires.
        refreshUIItem();
        // The switch follows half a second later, for the camera last chosen.
        _cameraSwitchTimer->start(0.5, false, [this] { switchToChosenCamera(); });
        break;
    }
}

void AppController::switchToChosenCamera()
{
    // While the next movie opens (the window's events go on meanwhile) the
    // open one is on its way out, often at its end, where the switch's step
    // would close it and cancel the open; the next one starts with the
    // front camera.
    if (_openCancel)
        return;
    // Tested again because the movie may have been closed or replaced since the click. The camera
    // tested is the one chosen now: is1ChMode is true for the front.
    if (!_movie || _movie->videoTracks().size() < 2 || !canShowCamera(_movie.get(), mDashcam.is1ChMode()))
        return;
    const int shown = mDashcam.cameraTrack();
    // With two cameras, 1 - shown is the other track: 0 gives 1 and 1 gives 0, so cameraTrack must
    // be one of these. If the chosen track is already the only one of the two turned on, the step
    // forward is spared.
    if (_movie->videoTracks()[size_t(shown)]->isEnabled() && !_movie->videoTracks()[size_t(1 - shown)]->isEnabled())
        return;
    // The new track is turned on before the old one goes off, so the movie is not left between the
    // two calls with both cameras disabled.
    setVideoTrackAtIndex(shown, true);
    setVideoTrackAtIndex(1 - shown, false);
    // Comes after both track changes, so that the step already runs with the chosen camera.
    seekMicroForward();
    if (mControlPanel) {
        if (mDashcam.is1ChMode())
            mControlPanel->setRtnCh1Enable();
        else
            mControlPanel->setRtnCh2Enable();
    }
}

// Shared by the camera and print buttons. The flip and stop buttons return without a word when no
// movie is open.
void AppController::showNoMovieAlert()
{
    showDashcamAlertSheet(_mainWindow, dashcamText(QStringLiteral("msg_no_file_is_currently_played")));
}

void AppController::touchBtnFileList()
{
    zLog("touchBtnFileList..");
    // Sets the mode instead of toggling it, so a second click on the same button changes nothing.
    // The views are swapped by setViewItem within refreshUIItem.
    mDashcam.setMapMode(false);
    refreshUIItem();
}

void AppController::touchBtnMap()
{
    zLog("touchBtnMap..");
    mDashcam.setMapMode(true);
    refreshUIItem();
}

void AppController::touchBtnRightLeftTurn()
{
    flipPicture(DashcamSession::FlipAxis::RightLeft, &MoviePictureControls::turnVideoRightWithValue);
}

void AppController::touchBtnTopBottomTurn()
{
    flipPicture(DashcamSession::FlipAxis::TopBottom, &MoviePictureControls::turnVideoTopWithValue);
}

// Both flips share this path and differ only in the axis and the member function passed in. The
// session keeps the flip and returns the value for the picture; buttons and panel radios are then
// set from the session. Without picture controls the session's state changes all the same.
void AppController::flipPicture(DashcamSession::FlipAxis axis, void (MoviePictureControls::*turn)(bool))
{
    if (!_movie)
        return;
    const bool value = mDashcam.touchBtnTurn(axis);
    if (MoviePictureControls *controls = pictureControls())
        (controls->*turn)(value);
    refreshUIItem();
    if (mControlPanel)
        mControlPanel->setMirroringRadios(mDashcam.isRightLeftTurn(), mDashcam.isTopBottomTurn());
}

void AppController::touchBtnStop()
{
    if (!_movie)
        return;
    // The movie is closed before the logo takes the picture's place. The GPS data is then reset
    // ahead of its redraw, which shows what the session holds at that moment.
    closeMovie();
    if (_movieView)
        _movieView->showLogo();
    initGPSData();
    refreshGPSUIItem();
}

void AppController::touchBtnVelocity()
{
    // The unit is kept in the session; setButtonItem picks km_h or mi_h from it during the redraw.
    mDashcam.touchBtnVelocity();
    refreshUIItem();
}

void AppController::touchBtnCapture()
{
    zLog("touchBtnCapture..");
}

void AppController::touchBtnZoom()
{
    zLog("touchBtnZoom..");
}

void AppController::touchBtnFileOpen()
{
    zLog("touchBtnFileOpen..");
    openFileAction();
}

bool AppController::getmAlwaysOnTop() const
{
    return _alwaysOnTopEnabled;
}

void AppController::setmAlwaysOnTop(bool enabled)
{
    // Only stores the flag; the window itself is not touched here.
    _alwaysOnTopEnabled = enabled;
}

MoviePictureControls *AppController::pictureControls() const
{
    // Controls set explicitly go before the movie view.
    if (mPictureControls)
        return mPictureControls;
    // Falls back on the movie view if its class also implements the controls. The cast gives null
    // for a missing view or one of another class, so callers must test the result.
    return dynamic_cast<MoviePictureControls *>(_movieView.data());
}
