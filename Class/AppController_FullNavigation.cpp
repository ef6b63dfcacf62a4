// The full-screen navigation: until the full-screen window exists, the
// browser shows in a plain full-screen window of its own
// (FullNavigationHost), which the full-screen controller's window replaces.
#include "AppController.h"

#include "Dashcam/ControlPanel.h"
#include "Interface/FullNavDelegate.h"
#include "Interface/FullNavigationHost.h"
#include "MainWindow.h"
#include "Platform/TimerScheduler.h"
#include "Platform/UserDefaults.h"
#include "ZMovieView.h"
#include "ZelvikSettingsKeys.h"

#include <QGuiApplication>
#include <QScreen>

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
            if (FullNavigationHost *host = _controller.fullNavigationHost())
                host->activateWindow();
        });
    }

    AppController &_controller;
};

}

void AppController::FullNavigationHostDeleter::operator()(FullNavigationHost *host) const
{
    host->returnMovieView();
    delete host;
}

bool AppController::isFullNavigation() const
{
    return _fullNavigationHost != nullptr;
}

void AppController::beginFullNavigation()
{
    if (!_defaults.boolForKey(ZKey::FullNavUse) || isFullNavigation())
        return;
    if (mControlPanel)
        mControlPanel->hidePanel();
    _fullNavigationHost.reset(new FullNavigationHost(std::make_unique<ControllerFullNavDelegate>(*this), _movieView,
                                                     TimerScheduler::main()));
    // Placed over the whole screen first: without a window manager the
    // full-screen state alone leaves the window at its own size.
    if (QScreen *screen = _mainWindow ? _mainWindow->screen() : QGuiApplication::primaryScreen())
        _fullNavigationHost->setGeometry(screen->geometry());
    _fullNavigationHost->showFullScreen();
    _fullNavigationHost->activateWindow();
}

void AppController::endFullNavigation()
{
    if (!isFullNavigation())
        return;
    // Called from the browser's own key handling: the window goes once that
    // has returned.
    FullNavigationHost *host = _fullNavigationHost.release();
    host->returnMovieView();
    host->hide();
    host->deleteLater();
    if (_movieView) {
        _movieView->showLogo();
        _movieView->updateMovieRect(true);
    }
}
