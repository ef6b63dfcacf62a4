// The two settings panels of the application controller: the recorder
// settings of the card's setup.cfg (the setup button) and the floating
// viewer settings (the viewer button, and its OK).
#include "AppController.h"

#include "Dashcam/ControlPanel.h"
#include "Dashcam/DashcamAlert.h"
#include "Dashcam/DashcamText.h"
#include "Dashcam/SetupFile.h"
#include "Dashcam/SetupPanel.h"
#include "Interface/PlayPanel.h"
#include "MainWindow.h"
#include "Movie/ZMovie.h"
#include "Platform/SystemLog.h"
#include "View/ZMovieView.h"

#include <QLabel>
#include <QMessageBox>

// Opens and closes two panels, each built when first needed and then kept. The setup button reads
// setup.cfg from the current file's folder into the session and shows the panel only if that
// worked. The viewer button toggles the floating panel, which is filled from the session and the
// movie whenever it is shown.
void AppController::touchBtnSetup()
{
    zLog("touchBtnSetup..");
    // A click on the open panel ends here, before the settings are cleared and read again.
    if (mSetupPanel && mSetupPanel->isVisible()) {
        mSetupPanel->hidePanel();
        return;
    }
    if (mDashcam.currFileURL().isEmpty()) {
        showDashcamAlertSheet(_mainWindow, dashcamText(QStringLiteral("msg_set_up_the_path_by_clicking")));
        return;
    }
    const QString path = currFileFolder() + QStringLiteral("/setup.cfg");
    zLog("setup File : %s", qUtf8Printable(path));
    // Emptied first, so that entries of an earlier read cannot linger among those of this file.
    mDashcam.settingDictionary().clear();
    const std::optional<ZError> error = SetupFile::readSettingFile(path, mDashcam.settingDictionary());
    // A file that cannot be read gets the same advice as a missing path; other errors are logged
    // and reported as a failed opening.
    if (error && error->is(SetupFile::kErrorDomain, SetupFile::NotReadable)) {
        showDashcamAlertSheet(_mainWindow, dashcamText(QStringLiteral("msg_set_up_the_path_by_clicking")));
        return;
    }
    if (error) {
        zLog("ex: %s", qUtf8Printable(error->description));
        showDashcamAlertSheet(_mainWindow, QStringLiteral("File Open Error.."));
        return;
    }
    if (!mSetupPanel)
        mSetupPanel = new SetupPanel(_mainWindow);
    mSetupPanel->showPanel();
    mSetupPanel->setLanguageUIItem();
    // The old data is reset before the new path and settings go in, and the redraw comes last so
    // that it shows them.
    mSetupPanel->resetData();
    mSetupPanel->setSettingFileUrl(path);
    mSetupPanel->loadSystemData(mDashcam.settingDictionary());
    mSetupPanel->refreshUIItem();
}

void AppController::touchBtnViewer()
{
    zLog("touchBtnViewer..");
    controlPanelAction();
}

void AppController::controlPanelAction()
{
    if (!mControlPanel) {
        mControlPanel = new ControlPanel(*this, _mainWindow);
        if (_playPanel)
            _playPanel->setControlPanel(mControlPanel);
        mControlPanel->setSubtitleTrackLoadingTime(_subtitleTrackLoadingTime);
        // Places the panel just right of the window. QRect counts its right edge as left + width -
        // 1, so a window at (100, 50), 800 wide, has its corner at (899, 50) and the panel goes to
        // (907, 50).
        if (_mainWindow)
            mControlPanel->move(_mainWindow->geometry().topRight() + QPoint(8, 0));
        // From here on the controller points at the panel's own text fields; they are taken over
        // ahead of the three update calls.
        _dataSizeBpsTextField = mControlPanel->_dataSizeBpsTextField;
        _fpsTextField = mControlPanel->_fpsTextField;
        _repeatBeginningTextField = mControlPanel->_repeatBeginningTextField;
        _repeatEndTextField = mControlPanel->_repeatEndTextField;
        updateDataSizeBpsUI();
        updateRangeRepeatUI();
        updateTimeUI();
    }
    if (mControlPanel->isVisible()) {
        mControlPanel->hidePanel();
        return;
    }
    // The state is put in again at each showing, so the panel need not have followed changes while
    // hidden.
    mControlPanel->showPanel();
    mControlPanel->setLanguageUIItem();
    mControlPanel->setDataUIItem();
    mControlPanel->setMovieURL(_movie ? _movie->url() : QUrl());
    mControlPanel->updatePlaybackRateSlider(_playRate);
    mControlPanel->setMirroringRadios(mDashcam.isRightLeftTurn(), mDashcam.isTopBottomTurn());
    for (const int tag : {BrightnessTag, ContrastTag, SaturationTag})
        mControlPanel->setColorSlider(tag, mDashcam.colorValue(tag));
}

void AppController::touchBtnViewerSettingOk()
{
    setButtonToolTipItem();
}

void AppController::showMovieMessage(const QString &message)
{
    showMessage(message);
}

// Can be null: touchBtnSetup builds the panel only after a setup file was read without error.
SetupPanel *AppController::setupPanel() const
{
    return mSetupPanel;
}

// Can be null until controlPanelAction has run, so callers must test it.
ControlPanel *AppController::controlPanel() const
{
    return mControlPanel;
}
