// The playlist window of the application controller and the repeat mode of
// the display playlist.
#include "AppController.h"

#include "Interface/PlaylistController.h"
#include "MainWindow.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>

// Before the first showing there is no controller, and the window counts as hidden.
bool AppController::playlistWindowVisible() const
{
    return _playlistController && _playlistController->isVisible();
}

bool AppController::playlistWindowIsKey() const
{
    // The visibility test comes first because it also guards the controller pointer used after it.
    return playlistWindowVisible() && _playlistController->window() && _playlistController->window()->isActiveWindow();
}

QWidget *AppController::playlistWindowOwner() const
{
    return _mainWindow;
}

void AppController::showPlaylistWindow()
{
    // Made at the first showing and kept when the window closes, so later showings reuse it. Until
    // then playlistUpdated and updateRepeatUI skip the window.
    if (!_playlistController)
        _playlistController = std::make_unique<PlaylistController>(*this, *mDisplayPlaylist);
    if (_playlistController->isVisible())
        return;
    fadeOutPlayPanel();
    bool floating = _defaults.boolForKey(ZKey::FloatingPlaylist);
    // Shift reverses the saved choice for this showing and leaves the setting itself unchanged:
    // with FloatingPlaylist off, Shift opens a floating window; with it on, a sheet.
    if (QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier)
        floating = !floating;
    // A sheet needs the main window to hang on, so without one, or while full screen or the
    // desktop background is on, the playlist gets a window of its own whatever the setting says.
    if (isFullScreen() || isDesktopBackground() || floating || !_mainWindow) {
        _playlistController->updateUI();
        _playlistController->showWindow();
        _playlistController->window()->raise();
        _playlistController->window()->activateWindow();
        return;
    }
    _playlistController->runSheetForWindow(_mainWindow);
}

void AppController::hidePlaylistWindow()
{
    if (playlistWindowVisible())
        _playlistController->closeAction();
}

void AppController::playlistAction()
{
    if (playlistWindowVisible())
        hidePlaylistWindow();
    else
        showPlaylistWindow();
}

void AppController::playlistUpdated()
{
    if (_playlistController)
        _playlistController->updateUI();
}

void AppController::setRepeatMode(uint32_t mode)
{
    // The message shown is the text of the menu item whose tag equals the mode. With no control
    // menu or no matching item it stays empty.
    QString title;
    if (_controlMenu)
        for (QAction *item : _controlMenu->actions())
            if (item->property("action").toString() == QLatin1String("repeatAction") &&
                item->property("tag").toUInt() == mode)
                title = item->text();
    if (_movieView)
        _movieView->setMessage(title);
    // The mode must be stored before updateRepeatUI, which reads it back from the display playlist
    // to decide which item is checked.
    mDisplayPlaylist->setRepeatMode(mode);
    updateRepeatUI();
}

void AppController::updateRepeatUI()
{
    if (_controlMenu)
        for (QAction *item : _controlMenu->actions())
            if (item->property("action").toString() == QLatin1String("repeatAction")) {
                item->setCheckable(true);
                // An item without a tag property reads as 0 and would be checked for mode 0.
                item->setChecked(item->property("tag").toUInt() == mDisplayPlaylist->repeatMode());
            }
    if (_playlistController)
        _playlistController->updateRepeatUI();
}

void AppController::repeatAction(int tag)
{
    setRepeatMode(uint32_t(tag));
}
