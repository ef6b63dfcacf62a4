// The screen modes of the application controller: full screen, desktop
// background and their commands, the full-screen fill and under-scan, and
// the movie size of the main window. The modes themselves are the
// FullScreener's; here they are begun and ended under the full-screen lock,
// kept apart, and always-on-top is dropped and restored around them.
#include "AppController.h"

#include "Interface/FullNavDelegate.h"
#include "Interface/FullScreener.h"
#include "Interface/ScreenModeRules.h"
#include "Interface/ScreenTransition.h"
#include "Interface/SeekSlider.h"
#include "MainWindow.h"
#include "MenuItem.h"
#include "Movie/ZMovie.h"
#include "Platform/Localization.h"
#include "Platform/TimerScheduler.h"
#include "Platform/UserDefaults.h"
#include "PlaybackRules.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>

void AppController::changeScreenMode(const std::function<void()> &change)
{
    // A change asked for during a transition is dropped, not queued, so callers cannot assume that
    // the mode has changed when this returns. The test stands ahead of the lock because std::mutex
    // is not recursive; for the same reason the function passed in must not take _fullScreenLock
    // or call back into this method expecting a nested change.
    if (ScreenTransition::isRunning())
        return;
    const std::lock_guard<std::mutex> lock(_fullScreenLock);
    const ScreenTransition::Scope transition;
    change();
}

void AppController::makeFullScreener(const QUrl &movieURL)
{
    // The main window is dereferenced here, so callers check it first. The callback lets the
    // FullScreener hand the movie view back to that window.
    MainWindow *mainWindow = _mainWindow;
    _fullScreener = std::make_unique<FullScreener>(
        *mainWindow, mainWindow->movieView(), [mainWindow] { mainWindow->takeBackMovieView(); }, *_fullNavDelegate,
        _fullScreenPlayPanel, _defaults, TimerScheduler::main());
    if (!movieURL.isEmpty())
        _fullScreener->setMovieURL(movieURL);
}

void AppController::releaseFullScreener()
{
    // The FullScreener goes first, so that the mode queries already answer false when the movie
    // rectangle and the menus are updated.
    _fullScreener.reset();
    if (_movieView)
        _movieView->updateMovieRect(true);
    // This restore depends on _alwaysOnTopEnabled staying set while updateAlwaysOnTop(false) is in
    // force during the mode.
    if (_alwaysOnTopEnabled)
        updateAlwaysOnTop(true);
    validateMenus();
}

bool AppController::isFullScreen() const
{
    // No FullScreener means no mode, so this and the next two queries can be asked at any time.
    return _fullScreener && _fullScreener->isFullScreen();
}

bool AppController::isDesktopBackground() const
{
    return _fullScreener && _fullScreener->isDesktopBackground();
}

bool AppController::isFullNavigation() const
{
    return _fullScreener && _fullScreener->isNavigation();
}

void AppController::beginFullScreen()
{
    if (!_movie || isFullScreen() || !_mainWindow)
        return;
    changeScreenMode([this] {
        const int fill = _movieView->fullScreenFill();
        const int chosen = ScreenModeRules::fillForModifiers(QGuiApplication::keyboardModifiers(), fill);
        // Modifier keys held at the start may choose another fill. It is set only when it differs,
        // since setFullScreenFill also shows a message and refreshes the menu.
        if (chosen != fill)
            setFullScreenFill(chosen);
        if (_alwaysOnTopEnabled)
            updateAlwaysOnTop(false);
        // One already exists when the desktop background is on; it then serves both modes.
        if (!_fullScreener) {
            makeFullScreener(_movie->url());
            _fullScreener->setAutoShowDock(_defaults.boolForKey(ZKey::AutoShowDock));
        }
        if (_seekSlider)
            _seekSlider->hideMouseTimeToolTip();
        _fullScreener->beginFullScreen();
        _movieView->updateMovieRect(true);
    });
    validateMenus();
}

void AppController::endFullScreen()
{
    // A movie the navigation plays full size is no full screen begun here.
    if (!isFullScreen() || isFullNavigation())
        return;
    changeScreenMode([this] {
        _fullScreener->endFullScreen();
        // With the desktop background still on underneath, the FullScreener must stay, as
        // releasing it would take that mode away too. Only the movie rectangle is then recomputed.
        if (!_fullScreener->isDesktopBackground())
            releaseFullScreener();
        else if (_movieView)
            _movieView->updateMovieRect(true);
    });
    validateMenus();
}

void AppController::beginDesktopBackground()
{
    if (!_movie || isDesktopBackground() || !_mainWindow)
        return;
    changeScreenMode([this] {
        if (_alwaysOnTopEnabled)
            updateAlwaysOnTop(false);
        if (!_fullScreener)
            makeFullScreener(_movie->url());
        if (_seekSlider)
            _seekSlider->hideMouseTimeToolTip();
        _fullScreener->beginDesktopBackground();
        _movieView->updateMovieRect(true);
    });
    validateMenus();
}

void AppController::endDesktopBackground()
{
    if (!isDesktopBackground())
        return;
    changeScreenMode([this] {
        // The FullScreener is released here without asking for full screen, which is why
        // mainWindowClosing ends full screen first.
        _fullScreener->endDesktopBackground();
        releaseFullScreener();
    });
    validateMenus();
}

void AppController::fullScreenAction()
{
    if (!_movie)
        return;
    if (isFullNavigation()) {
        // In the navigation the command goes back one step: it closes the current movie, and when
        // closeCurrent reports nothing closed it ends the navigation.
        if (!_fullScreener->closeCurrent())
            endFullNavigation();
        return;
    }
    if (isFullScreen()) {
        endFullScreen();
        return;
    }
    beginFullScreen();
    // Automatic play belongs to entering full screen; the branches that leave it have returned by
    // now.
    if (_defaults.boolForKey(ZKey::AutoPlayOnFullScreen) && _movie)
        _movie->setRate(_playRate);
}

void AppController::desktopBackgroundAction()
{
    if (isDesktopBackground())
        endDesktopBackground();
    else if (_movie && !isFullNavigation())
        beginDesktopBackground();
}

void AppController::mainWindowClosing()
{
    // The navigation may be playing a movie full size: that full screen was
    // never begun, and only the navigation's end undoes it.
    if (isFullNavigation())
        endFullNavigation();
    else if (isFullScreen())
        endFullScreen();
    // Asked anew rather than in the chain above, because ending full screen keeps a desktop
    // background that was on with it.
    if (isDesktopBackground())
        endDesktopBackground();
    closeMovie();
}

void AppController::fullScreenFillAction(int tag)
{
    if (_movieView)
        setFullScreenFill(ScreenModeRules::fillForTag(tag, _movieView->fullScreenFill()));
}

void AppController::fullScreenUnderScanAction(bool checked)
{
    // A checked item switches the under-scan off by passing 0; an unchecked one brings back the
    // saved amount. The check mark follows the value in the view, being set for anything above 0.
    setFullScreenUnderScan(checked ? 0.0f : _defaults.floatForKey(ZKey::FullScreenUnderScan));
}

void AppController::setFullScreenFill(int fill)
{
    if (!_movieView)
        return;
    _movieView->setFullScreenFill(fill);
    _movieView->updateMovieRect(true);
    // The message joins the menu title, without its mnemonic mark, and the text of the item with
    // this fill: a title "&Fill" and an item "Crop" give "Fill: Crop". No match leaves the message
    // alone, but the fill is set all the same.
    if (_fullScreenFillMenu) {
        for (QAction *item : _fullScreenFillMenu->actions())
            if (menuItemAction(item) == QLatin1String("fullScreenFillAction") && menuItemTag(item) == fill)
                _movieView->setMessage(
                    ZPlayback::fillFormat("%@: %@", {_fullScreenFillMenu->title().remove('&'), item->text()}));
    }
    updateFullScreenFillMenu();
}

void AppController::setFullScreenFill(int fill, bool forWideMovie)
{
    if (!_movie || !_mainWindow || !_mainWindow->screen())
        return;
    const bool wide =
        ScreenModeRules::isWideMovie(_movie->adjustedSizeByAspectRatio(), _mainWindow->screen()->geometry().size());
    // The fill is applied when the open movie is of the kind meant, so a choice for wide movies
    // does not disturb a standard one on the screen. Wideness is judged against the whole screen,
    // not the area left by panels.
    if (wide == forWideMovie)
        setFullScreenFill(fill);
}

void AppController::applyOpeningFill()
{
    // Needs an open movie: the pointer is used unchecked. A size without height has no ratio to
    // judge, and the view then keeps the fill it had.
    const QSizeF size = _movie->adjustedSizeByAspectRatio();
    const QScreen *screen = _mainWindow ? _mainWindow->screen() : nullptr;
    if (!_movieView || !screen || size.height() <= 0)
        return;
    const bool wide = ScreenModeRules::isWideMovie(size, screen->geometry().size());
    // Set on the view directly, so that opening a movie shows no fill message.
    _movieView->setFullScreenFill(
        int(_defaults.integerForKey(wide ? ZKey::FullScreenFillForWideMovie : ZKey::FullScreenFillForStdMovie)));
}

void AppController::applyOpeningView()
{
    // The opening view applies while the movie view sits in the main window. When another window
    // holds it, a movie opened there leaves the mode as it is.
    if (!_movieView || !_mainWindow || _movieView->window() != _mainWindow)
        return;
    const int openingView = int(_defaults.integerForKey(ZKey::OpeningView));
    // Values 1 to 4 stand for the size command's tags 0 to 3, so 3 runs movieSizeAction(2). 5 and
    // 6 start the two screen modes, and other values, 0 included, change nothing.
    if (openingView >= 1 && openingView <= 4)
        movieSizeAction(openingView - 1);
    else if (openingView == 5)
        beginFullScreen();
    else if (openingView == 6)
        beginDesktopBackground();
}

void AppController::setFullScreenUnderScan(float underScan)
{
    if (!_movieView)
        return;
    _movieView->setFullScreenUnderScan(underScan);
    _movieView->updateMovieRect(true);
    // Called after the view has its new value, because the check mark is read from there.
    updateFullScreenFillMenu();
    if (!_fullScreenFillMenu)
        return;
    for (QAction *item : _fullScreenFillMenu->actions())
        if (menuItemAction(item) == QLatin1String("fullScreenUnderScanAction"))
            _movieView->setMessage(ScreenModeRules::underScanMessage(item->text(), underScan, ZLocalized("Never")));
}

void AppController::updateFullScreenFillMenu()
{
    if (!_fullScreenFillMenu || !_movieView)
        return;
    for (QAction *item : _fullScreenFillMenu->actions()) {
        // The under-scan item is tested first, as its mark depends on the amount and not on a tag.
        // The other checkable items are marked by fill, and without a movie none of them is; items
        // that cannot be checked are left alone.
        if (menuItemAction(item) == QLatin1String("fullScreenUnderScanAction"))
            item->setChecked(_movieView->fullScreenUnderScan() > 0);
        else if (item->isCheckable())
            item->setChecked(_movie && menuItemTag(item) == _movieView->fullScreenFill());
    }
}

void AppController::movieSizeAction(int tag)
{
    // A tag that is neither a magnification nor the fit-to-screen one does nothing.
    if (const std::optional<float> magnification = ScreenModeRules::magnificationForTag(tag))
        resizeWithMagnification(*magnification);
    else if (ScreenModeRules::isFitToScreenTag(tag))
        resizeToScreen();
}

void AppController::resizeWithMagnification(float magnification)
{
    if (!_movie || !_movieView || !_mainWindow)
        return;
    // This size is used in full screen; in the window branch the magnification has no effect.
    const QSizeF size = ScreenModeRules::movieSizeForMagnification(magnification);
    resizeWithSubtitlesHidden([this, size] {
        if (isFullScreen()) {
            _movieView->setFullScreenMovieSize(size);
        } else if (const QScreen *screen = _mainWindow->screen()) {
            // The window keeps its fixed size: the alignment places it.
            const int align =
                ScreenModeRules::resizeAlignment(int(_defaults.integerForKey(ZKey::MovieResizeCenter)));
            QRect frame = MainWindowFrames::frameRectForMovieSize(align, screen->availableGeometry(),
                                                                  _mainWindow->frameGeometry());
            // A frame taller than the available area, say 1100 against 1040, is replaced by the
            // window's own screen rectangle; an equal height is kept. Just the top left corner is
            // used afterwards.
            if (frame.height() > screen->availableGeometry().height())
                frame = _mainWindow->frameRectForScreen();
            _mainWindow->moveAnimated(frame.topLeft());
        }
    });
}

void AppController::resizeToScreen()
{
    if (!_movie || !_movieView || !_mainWindow)
        return;
    if (isFullScreen()) {
        // QSizeF() is an invalid size of -1 by -1, not 0 by 0, so the view receives no explicit
        // movie size.
        _movieView->setFullScreenMovieSize(QSizeF());
        return;
    }
    resizeWithSubtitlesHidden([this] { _mainWindow->moveAnimated(_mainWindow->frameRectForScreen().topLeft()); });
}

void AppController::resizeWithSubtitlesHidden(const std::function<void()> &resize)
{
    // The earlier state is remembered rather than assumed, so subtitles the user had switched off
    // stay off after the resize. The movie view is used unchecked; both callers test it first.
    const bool subtitleVisible = _movieView->subtitleVisible();
    _movieView->setSubtitleVisible(false);
    if (_seekSlider)
        _seekSlider->hideMouseTimeToolTip();
    resize();
    _movieView->setSubtitleVisible(subtitleVisible);
}

int AppController::aspectRatio() const
{
    // 0 is also the answer when no movie is open.
    return _movie ? _movie->aspectRatio() : 0;
}
