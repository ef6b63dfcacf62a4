/*
 * Moves one movie view between the main window and a borderless full window for the three modes.
 * Beginning a mode puts the view into the full window, and ending it hands the view back through
 * the callback, except that full screen begun over the desktop background leaves the view where it
 * is. The effect and the rectangles for the growing picture are fixed at construction, while the
 * view is still in the main window. Mode queries are answered from the full window's state, not
 * from a copy kept here.
 */
#include "FullScreener.h"

#include "FullNavDelegate.h"
#include "FullScreenPlayPanel.h"
#include "FullWindow.h"
#include "Movie/ZMovie.h"
#include "Platform/UserDefaults.h"
#include "ScreenFader.h"
#include "ScreenTransition.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>

#include <algorithm>

namespace {

// A rectangle of the movie view (origin at its bottom left) on a screen.
QRect screenRectForViewRect(const QRectF &rect, const QRect &screen)
{
    // The vertical axis is flipped: on a 1080 high screen with its top at 0, a rectangle with y
    // 100 and height 800 gets its top at 1080 - 100 - 800 = 180.
    return QRectF(screen.left() + rect.x(), screen.top() + screen.height() - rect.y() - rect.height(), rect.width(),
                  rect.height())
        .toRect();
}

// Position and size are interpolated apart and truncated to whole pixels: a width going from 640
// to 1920 is 1280 at progress 0.5, and exactly 1920 at 1.
QRect interpolated(const QRect &from, const QRect &to, double progress)
{
    const auto at = [progress](int a, int b) { return int(a + (b - a) * progress); };
    return QRect(QPoint(at(from.left(), to.left()), at(from.top(), to.top())),
                 QSize(at(from.width(), to.width()), at(from.height(), to.height())));
}

}

FullScreener::FullScreener(QMainWindow &mainWindow, ZMovieView *movieView, std::function<void()> takeBackMovieView,
                           FullNavDelegate &delegate, FullScreenPlayPanel *playPanel, UserDefaults &defaults,
                           TimerScheduler &scheduler)
    : _movieView(movieView),
      _mainWindow(mainWindow),
      _takeBackMovieView(std::move(takeBackMovieView)),
      _delegate(delegate),
      _playPanel(playPanel)
{
    QScreen *screen = mainWindow.screen();
    _fullWindow = std::make_unique<FullWindow>(screen, delegate, scheduler, defaults);
    _fullWindow->setPlayPanel(playPanel);
    // The menu bar serves the full window too: its key equivalents reach
    // their items while the full window is the active one.
    if (mainWindow.menuWidget())
        _fullWindow->addActions(mainWindow.menuWidget()->actions());
    _effect = ScreenModeRules::transitionEffect(int(defaults.integerForKey(ZKey::FullScreenEffect)),
                                                mainWindow.devicePixelRatioF());
    // Needs the full window, whose screen gives the frame, and the movie view still at its place
    // in the main window.
    initAnimationTransition();
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<QScreen *> others;
    for (int index : ScreenModeRules::blackScreenIndexes(defaults.boolForKey(ZKey::FullScreenBlackScreens),
                                                         int(screens.size()), int(screens.indexOf(screen))))
        others.append(screens.at(index));
    if (!others.isEmpty())
        _blackScreenFader = std::make_unique<ScreenFader>(others);
}

FullScreener::~FullScreener()
{
    // The movie view never goes with the full window.
    if (_fullWindow->movieView())
        detachMovieViewFromFullWindow();
    showMainMenuAndDock();
    // The navigation's own key handling may be what ended the mode: the
    // window leaves the screen now and goes once that has returned.
    _fullWindow->orderOut();
    _fullWindow.release()->deleteLater();
}

void FullScreener::setMovieURL(const QUrl &url)
{
    _movieURL = url;
    _fullWindow->setMovieURL(url);
    if (_playPanel)
        _playPanel->setMovieURL(url);
    if (isNavigating())
        _fullWindow->selectMovie(url);
}

ScreenModeRules::Facts FullScreener::facts() const
{
    // The first fact is fixed to true while this object exists; the others are read from the full
    // window at each call.
    return {true, _fullWindow->isDesktopLevel(), _fullWindow->isNavigation(), _fullWindow->isNavigating()};
}

bool FullScreener::isFullScreen() const
{
    return ScreenModeRules::modes(facts()).fullScreen;
}

bool FullScreener::isDesktopBackground() const
{
    return _fullWindow->isDesktopLevel();
}

bool FullScreener::isNavigation() const
{
    return _fullWindow->isNavigation();
}

bool FullScreener::isNavigating() const
{
    return _fullWindow->isNavigating();
}

bool FullScreener::isPreviewing() const
{
    return _fullWindow->isPreviewing();
}

// The earlier visibility is put back afterwards, so subtitles that were off stay off. The view is
// checked again after the transition because the guarded pointer turns null if the view is
// destroyed meanwhile.
void FullScreener::withSubtitlesHidden(const std::function<void()> &transition)
{
    const bool subtitleVisible = _movieView && _movieView->subtitleVisible();
    if (_movieView)
        _movieView->setSubtitleVisible(false);
    transition();
    if (_movieView)
        _movieView->setSubtitleVisible(subtitleVisible);
}

void FullScreener::beginFullScreen()
{
    const ScreenTransition::Scope transition;
    if (_blackScreenFader)
        beginBlackScreens();
    withSubtitlesHidden([this] {
        // Read before the transition clears the desktop level, and kept for endFullScreen, which
        // must go back the same way. This case comes before the effect because the full window
        // already holds the movie view.
        _fullScreenFromDesktopBackground = isDesktopBackground();
        if (_fullScreenFromDesktopBackground)
            beginFullScreenFromDesktopBackground();
        else if (_effect == 2)
            beginAnimationTransition();
        else if (_effect == 1)
            beginFadeTransition(fullScreenFadeDuration);
        else
            beginNoEffectTransition();
    });
    // Turned on after the transition, so that mouse moves during it do not bring up the play
    // panel.
    _fullWindow->setAcceptsMouseMovedEvents(true);
}

void FullScreener::endFullScreen()
{
    const ScreenTransition::Scope transition;
    // Mouse moves are refused first, so that none of them can show the panel again once it is
    // ordered out.
    _fullWindow->setAcceptsMouseMovedEvents(false);
    if (_playPanel)
        _playPanel->orderOut();
    withSubtitlesHidden([this] {
        if (_fullScreenFromDesktopBackground)
            endFullScreenToDesktopBackground();
        else if (_effect == 2)
            endAnimationTransition();
        else if (_effect == 1)
            endFadeTransition(fullScreenFadeDuration);
        else
            endNoEffectTransition();
    });
    if (_blackScreenFader)
        endBlackScreens();
}

void FullScreener::autoHidePlayPanel()
{
    if (_playPanel)
        _playPanel->autoHidePanel();
}

void FullScreener::beginDesktopBackground()
{
    const ScreenTransition::Scope transition;
    // Never activated: an activation asked of a window not yet mapped is
    // carried out once it is, after the main window's below, and the keys
    // would then go to a window the menu bar's key equivalents do not serve.
    showMovieViewInFullWindow();
    // Lowered once it shows the movie view: the view's surface enters a
    // shown window only.
    _fullWindow->setDesktopLevel(true);
    _fullWindow->lower();
    _mainWindow.raise();
    _mainWindow.activateWindow();
}

void FullScreener::endDesktopBackground()
{
    const ScreenTransition::Scope transition;
    _fullWindow->setDesktopLevel(false);
    detachMovieViewFromFullWindow();
}

void FullScreener::beginNavigation()
{
    const ScreenTransition::Scope transition;
    if (_blackScreenFader)
        beginBlackScreens();
    // The navigation fades whatever the effect setting says. The full window builds the browser
    // when it receives the movie view while no movie is open.
    beginFadeTransition(navigationFadeDuration);
    _fullWindow->setAcceptsMouseMovedEvents(true);
}

void FullScreener::endNavigation()
{
    const ScreenTransition::Scope transition;
    _fullWindow->setAcceptsMouseMovedEvents(false);
    endFadeTransition(navigationFadeDuration);
    if (_blackScreenFader)
        endBlackScreens();
}

void FullScreener::selectUpper()
{
    _fullWindow->selectUpper();
}

void FullScreener::selectLower()
{
    _fullWindow->selectLower();
}

void FullScreener::openCurrent()
{
    _fullWindow->openCurrent();
}

bool FullScreener::closeCurrent()
{
    return _fullWindow->closeCurrent();
}

bool FullScreener::canCloseCurrent() const
{
    return _fullWindow->canCloseCurrent();
}

void FullScreener::selectCurrent()
{
    _fullWindow->selectMovie(_movieURL);
}

void FullScreener::beginBlackScreens()
{
    _blackScreenFader->fadeOut(blackScreensFadeDuration);
}

void FullScreener::endBlackScreens()
{
    _blackScreenFader->fadeIn(blackScreensFadeDuration);
}

QRect FullScreener::screenFrame() const
{
    const QScreen *screen = _fullWindow->screen();
    return screen ? screen->geometry() : QRect();
}

void FullScreener::hideMainMenuAndDock()
{
    _fullWindow->setGeometry(screenFrame());
    _fullWindow->showFullScreen();
    _mainMenuAndDockIsHidden = true;
}

void FullScreener::showMainMenuAndDock()
{
    // The flag limits showNormal to a window that hideMainMenuAndDock made full screen, so the
    // destructor can call this in whatever mode it finds, desktop background included.
    if (!_mainMenuAndDockIsHidden)
        return;
    _mainMenuAndDockIsHidden = false;
    _fullWindow->showNormal();
}

bool FullScreener::showMovieViewInFullWindow()
{
    if (!_movieView)
        return false;
    _fullWindow->setMovieView(_movieView);
    _fullWindow->show();
    return true;
}

void FullScreener::attachMovieViewToFullWindow()
{
    if (!showMovieViewInFullWindow())
        return;
    _fullWindow->raise();
    _fullWindow->activateWindow();
}

void FullScreener::detachMovieViewFromFullWindow()
{
    // The full window forgets the view before the callback takes it back, so its event filter is
    // gone and its later resizes leave the view alone.
    _fullWindow->releaseMovieView();
    if (!_movieView)
        return;
    _takeBackMovieView();
    _movieView->updateMovieRect(false);
    _mainWindow.raise();
    _mainWindow.activateWindow();
}

void FullScreener::showFullWindowOverScreen()
{
    _fullWindow->setGeometry(screenFrame());
    _fullWindow->raise();
    _fullWindow->activateWindow();
}

void FullScreener::beginNoEffectTransition()
{
    _fullWindow->hideCursorUntilMouseMoves();
    attachMovieViewToFullWindow();
    hideMainMenuAndDock();
}

void FullScreener::endNoEffectTransition()
{
    detachMovieViewFromFullWindow();
    showMainMenuAndDock();
    _fullWindow->showCursor();
}

float FullScreener::pauseMovie()
{
    ZMovie *movie = _delegate.movie();
    if (!movie)
        return 0;
    // A movie already paused yields 0 here and so stays paused after restoreRate.
    const float rate = movie->rate();
    movie->setRate(0);
    return rate;
}

void FullScreener::restoreRate(float rate)
{
    if (ZMovie *movie = _delegate.movie())
        movie->setRate(rate);
}

// The window changes happen between the two fades, while the screen is black, and the movie is
// held so that it does not play on unseen. Each fade is given the full time: with 1.0 for the
// navigation, one second out and one second in.
void FullScreener::beginFadeTransition(double seconds)
{
    _fullWindow->hideCursorUntilMouseMoves();
    const float rate = pauseMovie();
    ScreenFader fader(_mainWindow.screen());
    fader.fadeOut(seconds);
    attachMovieViewToFullWindow();
    hideMainMenuAndDock();
    showFullWindowOverScreen();
    fader.fadeIn(seconds);
    restoreRate(rate);
}

void FullScreener::endFadeTransition(double seconds)
{
    const float rate = pauseMovie();
    ScreenFader fader(_mainWindow.screen());
    fader.fadeOut(seconds);
    detachMovieViewFromFullWindow();
    showMainMenuAndDock();
    _fullWindow->showCursor();
    fader.fadeIn(seconds);
    restoreRate(rate);
}

// There is no fade, growth or reattaching here, as the movie view is in the full window already.
// The desktop level is dropped before the window asks for the full-screen state.
void FullScreener::beginFullScreenFromDesktopBackground()
{
    _fullWindow->hideCursorUntilMouseMoves();
    _fullWindow->setDesktopLevel(false);
    hideMainMenuAndDock();
    showFullWindowOverScreen();
}

void FullScreener::endFullScreenToDesktopBackground()
{
    // The full-screen state is left first, then the window goes to the desktop level and gets the
    // screen's frame again, as it must still cover the desktop. The main window is raised and
    // activated after that, so that it takes the keyboard.
    showMainMenuAndDock();
    _fullWindow->setDesktopLevel(true);
    _fullWindow->setGeometry(screenFrame());
    _fullWindow->lower();
    _mainWindow.raise();
    _mainWindow.activateWindow();
    _fullWindow->showCursor();
}

void FullScreener::initAnimationTransition()
{
    if (!_movieView)
        return;
    _restoreRect = QRect(_movieView->mapToGlobal(QPoint()), _movieView->size());
    const QRect screen = screenFrame();
    // The place the picture alone takes on the full screen, without the black bands, so that the
    // growth ends where the movie is then drawn.
    _fullMovieRect = screenRectForViewRect(
        _movieView->calcMovieRectForBoundingRect(QRectF(QPointF(), QSizeF(screen.size()))), screen);
}

void FullScreener::beginAnimationTransition()
{
    _fullWindow->hideCursorUntilMouseMoves();
    // The picture does not move yet.
    _fullWindow->setGeometry(_restoreRect);
    attachMovieViewToFullWindow();
    // The growth runs before the full-screen state is requested, while the window can still take a
    // size of its own; endAnimationTransition leaves that state first for the same reason.
    runBeginAnimation();
    hideMainMenuAndDock();
}

void FullScreener::endAnimationTransition()
{
    showMainMenuAndDock();
    runEndAnimation();
    detachMovieViewFromFullWindow();
    _fullWindow->showCursor();
}

void FullScreener::runBeginAnimation()
{
    _blackWindow = makeBlackWindow(screenFrame(), {});
    _blackWindow->setObjectName(QStringLiteral("fullScreenBackdrop"));
    _blackWindow->show();
    _fullWindow->raise();
    animatedResizeForBegin(true);
    // From the picture's rectangle to the whole screen: the window's own black now fills the bands
    // around the picture.
    _fullWindow->setGeometry(screenFrame());
}

void FullScreener::runEndAnimation()
{
    // Cut down to the picture first; the backdrop kept since the beginning shows black where the
    // bands were.
    _fullWindow->setGeometry(_fullMovieRect);
    animatedResizeForBegin(false);
    _blackWindow.reset();
}

void FullScreener::animatedResizeForBegin(bool begin)
{
    const QRect from = begin ? _restoreRect : _fullMovieRect;
    const QRect to = begin ? _fullMovieRect : _restoreRect;
    // At least 1, since the rectangle stays empty without a movie view and the division below
    // needs a divisor.
    const double fullWidth = std::max(1, _fullMovieRect.width());
    // The backdrop's opacity follows the width: growing from 640 to 1920 it starts at 640 / 1920,
    // about 0.33, and reaches 1. Capturing the locals by reference works because the animation
    // blocks until done.
    ScreenTransition::animate(fullScreenFadeDuration, [&](double progress) {
        const QRect frame = interpolated(from, to, progress);
        _fullWindow->setGeometry(frame);
        // The backdrop darkens as the picture grows.
        if (_blackWindow)
            _blackWindow->setWindowOpacity(frame.width() / fullWidth);
    });
}
