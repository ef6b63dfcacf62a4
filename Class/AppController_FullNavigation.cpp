// The full-screen navigation of the application controller: the browser's
// requests carried out by the controller, the navigation's begin and end,
// and the remote control's view of the screen modes.
#include "AppController.h"

#include "Dashcam/ControlPanel.h"
#include "Interface/FullNavDelegate.h"
#include "Interface/FullScreener.h"
#include "Interface/FullWindow.h"
#include "Interface/SeekSlider.h"
#include "MainWindow.h"
#include "Platform/UserDefaults.h"
#include "RemoteScreenModes.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"

namespace {

// The browser's requests, carried out by the controller. Opening a file
// only fills the playlist: its current item, the chosen file, is opened
// after it (once a long folder listing has filled the playlist).
class ControllerFullNavDelegate : public FullNavDelegate {
public:
    explicit ControllerFullNavDelegate(AppController &controller) : _controller(controller) {}

    ZMovie *movie() const override { return _controller.movie(); }
    void openFile(const QString &path, int option) override
    {
        if (_controller.openFile(path, option))
            openCurrentItem();
    }
    void openFile(const QString &path) override
    {
        if (_controller.openFile(path))
            openCurrentItem();
    }
    void openURL(const QUrl &url) override { _controller.openURL(url); }
    void closeMovie() override { _controller.closeMovie(); }
    void endFullNavigation() override { _controller.endFullNavigation(); }

private:
    void openCurrentItem()
    {
        _controller.whenFolderListed([this] {
            _controller.openCurrentPlaylistItem();
            // Opening shows the main window when it was hidden: the
            // browser keeps the keys.
            if (FullScreener *screener = _controller.fullScreener())
                screener->fullWindow().activateWindow();
        });
    }

    AppController &_controller;
};

// What the remote control asks of the screen modes.
class ControllerScreenModes : public RemoteScreenModes {
public:
    explicit ControllerScreenModes(AppController &controller) : _controller(controller) {}

    void beginFullScreen() override { _controller.beginFullScreen(); }
    void fullNavigationAction() override { _controller.fullNavigationAction(); }
    bool isNavigating() const override
    {
        return _controller.fullScreener() && _controller.fullScreener()->isNavigating();
    }
    void selectUpper() override
    {
        if (FullScreener *screener = _controller.fullScreener())
            screener->selectUpper();
    }
    void selectLower() override
    {
        if (FullScreener *screener = _controller.fullScreener())
            screener->selectLower();
    }
    void openCurrent() override
    {
        if (FullScreener *screener = _controller.fullScreener())
            screener->openCurrent();
    }

private:
    AppController &_controller;
};

}

void AppController::initScreenModes()
{
    _fullNavDelegate = std::make_unique<ControllerFullNavDelegate>(*this);
    _ownScreenModes = std::make_unique<ControllerScreenModes>(*this);
}

void AppController::beginFullNavigation()
{
    if (!_defaults.boolForKey(ZKey::FullNavUse) || isFullNavigation() || !_mainWindow)
        return;
    changeScreenMode([this] {
        if (_alwaysOnTopEnabled)
            updateAlwaysOnTop(false);
        if (mControlPanel)
            mControlPanel->hidePanel();
        if (_fullScreener) {
            // Full screen or the desktop background stays; only the titles go.
            _fullScreener->setMovieURL(QUrl());
            return;
        }
        makeFullScreener(QUrl());
        if (_seekSlider)
            _seekSlider->hideMouseTimeToolTip();
        _fullScreener->beginNavigation();
    });
    validateMenus();
}

void AppController::endFullNavigation()
{
    if (!isFullNavigation())
        return;
    changeScreenMode([this] {
        if (_movieView)
            _movieView->showLogo();
        _fullScreener->endNavigation();
        releaseFullScreener();
    });
}

void AppController::fullNavigationAction()
{
    if (isFullNavigation()) {
        endFullNavigation();
        return;
    }
    if (_movie) {
        if (isFullScreen())
            endFullScreen();
        closeMovie();
        // The desktop has no movie left to show: the movie view goes back
        // to the main window, with the logo.
        if (isDesktopBackground()) {
            endDesktopBackground();
            if (_movieView)
                _movieView->showLogo();
        }
    }
    beginFullNavigation();
}
