// The application controller's window commands and menu validation:
// which menu items are enabled, always-on-top of the main window (and, by
// "AlwaysOnTopOnPlaying", only while a movie plays), the duration field,
// the report of a file that cannot be opened, and updateUI, which brings
// every control in line with the open movie.
#include "AppController.h"

#include "Interface/FullScreener.h"
#include "Interface/FullWindow.h"
#include "Interface/PlaylistController.h"
#include "Interface/SeekSlider.h"
#include "MainWindow.h"
#include "MenuItem.h"
#include "Movie/ZMovie.h"
#include "Platform/FileSystemName.h"
#include "Platform/Localization.h"
#include "Platform/UserDefaults.h"
#include "PlaybackRules.h"
#include "PreferenceController.h"
#include "Shared/AlertPanel.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"

#include <QAction>
#include <QApplication>

namespace {

bool movieViewInWindow(const ZMovieView *view, const QWidget *window)
{
    return view && window && view->window() == window;
}

}

MenuState AppController::menuState() const
{
    MenuState s;
    // The window the commands go to: the active one, or the main window
    // while the application has none (the menu bar is the main window's).
    const QWidget *key = QApplication::activeWindow();
    if (!key)
        key = _mainWindow;
    // The desktop background's window never takes the keys: the main
    // window takes them for it.
    if (key == _mainWindow && isDesktopBackground())
        key = &_fullScreener->fullWindow();
    const bool keyHasMovieView = movieViewInWindow(_movieView, key);
    s.keyWindowIsMain = key == _mainWindow;
    s.keyWindowIsFullScreen = key && key != _mainWindow && (keyHasMovieView || isFullNavigation());
    s.movieViewIsResponder = keyHasMovieView && !isFullNavigation();
    s.playlistWindowVisible = playlistWindowVisible();
    s.keyWindowIsPlaylist = playlistWindowIsKey();
    s.hasMovie = _movie != nullptr;
    s.movieIsAnamorphic = _movie && _movie->displaySize() != _movie->encodedSize();
    s.audioTrackCount = _movie ? int(_movie->audioTracks().size()) : 0;
    s.subtitlesExist = _subtitles.has_value();
    s.subtitlesLoaded = _subtitles && !_subtitles->empty();
    s.enabledSubtitleCount = enabledSubtitleCount();
    s.playlistEmpty = _playlist->count() == 0;
    s.fullScreen = isFullScreen();
    s.navigating = isFullNavigation();
    s.fullNavUse = _defaults.boolForKey(ZKey::FullNavUse);
    s.subtitleEnable = _defaults.boolForKey(ZKey::SubtitleEnable);
    s.fullScreenUnderScan = _defaults.floatForKey(ZKey::FullScreenUnderScan);
    return s;
}

void AppController::validateMenuItems(const QList<QAction *> &items)
{
    const MenuState state = menuState();
    for (QAction *item : items)
        validateMenuItem(item, state);
}

bool AppController::validateMenuItem(QAction *item, const MenuState &state)
{
    const QString action = menuItemAction(item);
    if (action.isEmpty())
        return item->isEnabled();
    if (action == QLatin1String("alwaysOnTopAction"))
        item->setChecked(_alwaysOnTopEnabled);
    const MenuItemInfo info{action, menuItemTag(item), isMenuItemAlternate(item), item->isChecked()};
    const bool enabled = menuItemHasHandler(item) && isMenuItemEnabled(info, state);
    item->setEnabled(enabled);
    return enabled;
}

void AppController::setAlwaysOnTopEnabled(bool enabled)
{
    _alwaysOnTopEnabled = enabled;
    if (movieViewInWindow(_movieView, _mainWindow))
        updateAlwaysOnTop(enabled);
    validateMenus();
}

void AppController::updateAlwaysOnTop(bool flag)
{
    if (!_mainWindow || !movieViewInWindow(_movieView, _mainWindow))
        return;
    bool onTop = flag;
    if (flag && _defaults.boolForKey(ZKey::AlwaysOnTopOnPlaying))
        onTop = _movie && _movie->rate() != 0;
    // The preferences and playlist windows follow when they exist. The
    // window the user works in stays in front: a level change may raise
    // the main window over it.
    QWidget *active = QApplication::activeWindow();
    if (_preferenceController)
        _preferenceController->setAlwaysOnTop(onTop);
    if (_playlistController)
        _playlistController->setAlwaysOnTop(onTop);
    _mainWindow->setAlwaysOnTop(onTop);
    if (active && active != _mainWindow && active->isVisible())
        active->raise();
}

void AppController::alwaysOnTopAction()
{
    _alwaysOnTopEnabled = !_alwaysOnTopEnabled;
    QString message = ZLocalized(_alwaysOnTopEnabled ? "Keep on Top of All Other Windows"
                                                     : "Don't keep on Top of All Other Windows");
    if (_alwaysOnTopEnabled && _defaults.boolForKey(ZKey::AlwaysOnTopOnPlaying))
        message += ZPlayback::fillFormat(QStringLiteral(" (%@)"), {ZLocalized("Apply on Playing Only")});
    showMessage(message);
    updateAlwaysOnTop(_alwaysOnTopEnabled);
    validateMenus();
}

void AppController::viewDurationAction()
{
    _viewDuration = !_viewDuration;
    _defaults.setObject(_viewDuration, ZKey::ViewDuration);
    updateTimeUI();
}

void AppController::showOpenAlert(const ZError &error, const QUrl &url)
{
    if (movieViewInWindow(_movieView, _mainWindow) || !_movieView) {
        runOpenErrorAlert(_mainWindow, error, url);
        return;
    }
    const QString where = url.isLocalFile() ? FileSystemName::displayed(url.toLocalFile()) : url.toString();
    _movieView->setError(error, QStringLiteral("%1\n\n%2").arg(ZLocalized("Cannot open file"), where));
}

void AppController::updateUI()
{
    const QUrl movieURL = _movie ? _movie->url() : QUrl();
    if (_mainWindow)
        _mainWindow->setMovieURL(movieURL);
    if (_fullScreener)
        _fullScreener->setMovieURL(movieURL);
    if (_seekSlider)
        _seekSlider->setDuration(_movie ? _movie->duration() : 0);
    updateAspectRatioMenu();
    updateAudioTrackMenuItems();
    updateVolumeMenuItems();
    updateSubtitleLanguageMenuItems();
    updateLetterBoxHeightMenuItems();
    updateVolumeUI();
    updateTimeUI();
    updatePlayUI();
    updateDecoderUI();
    updateDataSizeBpsUI();
    validateMenus();
}
