#pragma once
// Carries out the three screen modes for the main window's movie view: full
// screen, desktop background (the movie behind every window) and the
// full-screen navigation. It owns the full window, into which the movie
// view moves for the mode, runs the transition of "FullScreenEffect" (none,
// a fade through black, or the picture growing from its place in the main
// window), and with "FullScreenBlackScreens" blacks out the other screens.
// The application controller makes one when a mode begins and lets it go
// when the last mode ends. Every transition blocks until done
// (ScreenTransition.h).
//
// Here the full window's full-screen state (_NET_WM_STATE_FULLSCREEN) is
// what hides the desktop's panels, and the desktop level is the
// stays-below state; the main window, which holds the menu bar, stays a
// normal window.
#include "ScreenModeRules.h"

#include <QPointer>
#include <QRect>
#include <QUrl>

#include <functional>
#include <memory>

class FullNavDelegate;
class FullScreenPlayPanel;
class FullWindow;
class QMainWindow;
class QWidget;
class ScreenFader;
class TimerScheduler;
class UserDefaults;
class ZMovieView;

class FullScreener {
public:
    static constexpr double fullScreenFadeDuration = 0.5;
    static constexpr double navigationFadeDuration = 1.0;
    static constexpr double blackScreensFadeDuration = 0.25;

    // The movie view lives in the main window outside the modes: it comes
    // from there and goes back through takeBackMovieView.
    FullScreener(QMainWindow &mainWindow, ZMovieView *movieView, std::function<void()> takeBackMovieView,
                 FullNavDelegate &delegate, FullScreenPlayPanel *playPanel, UserDefaults &defaults,
                 TimerScheduler &scheduler);
    ~FullScreener();
    FullScreener(const FullScreener &) = delete;
    FullScreener &operator=(const FullScreener &) = delete;

    FullWindow &fullWindow() const { return *_fullWindow; }
    int effect() const { return _effect; }
    ScreenFader *blackScreenFader() const { return _blackScreenFader.get(); }

    void setMovieURL(const QUrl &url);
    const QUrl &movieURL() const { return _movieURL; }
    // Chooses whether the desktop's panels come back when the pointer
    // reaches them; here the full-screen state decides that for itself.
    void setAutoShowDock(bool autoShowDock) { _autoShowDock = autoShowDock; }
    bool autoShowDock() const { return _autoShowDock; }

    ScreenModeRules::Facts facts() const;
    bool isFullScreen() const;
    bool isDesktopBackground() const;
    bool isNavigation() const;
    bool isNavigating() const;
    bool isPreviewing() const;

    void beginFullScreen();
    void endFullScreen();
    void autoHidePlayPanel();
    void beginDesktopBackground();
    void endDesktopBackground();
    void beginNavigation();
    void endNavigation();

    void selectUpper();
    void selectLower();
    void openCurrent();
    bool closeCurrent();
    bool canCloseCurrent() const;
    void selectCurrent();

private:
    void withSubtitlesHidden(const std::function<void()> &transition);
    void beginBlackScreens();
    void endBlackScreens();
    void hideMainMenuAndDock();
    void showMainMenuAndDock();
    // The movie view in the shown full window; false without a movie view.
    bool showMovieViewInFullWindow();
    void attachMovieViewToFullWindow();
    void detachMovieViewFromFullWindow();
    void showFullWindowOverScreen();
    void beginNoEffectTransition();
    void endNoEffectTransition();
    void beginFadeTransition(double seconds);
    void endFadeTransition(double seconds);
    void beginFullScreenFromDesktopBackground();
    void endFullScreenToDesktopBackground();
    void initAnimationTransition();
    void beginAnimationTransition();
    void endAnimationTransition();
    void runBeginAnimation();
    void runEndAnimation();
    void animatedResizeForBegin(bool begin);
    // Pauses the movie for a fade and gives back the rate it had.
    float pauseMovie();
    void restoreRate(float rate);
    QRect screenFrame() const;

    int _effect = 0;
    QPointer<ZMovieView> _movieView;
    QMainWindow &_mainWindow;
    std::function<void()> _takeBackMovieView;
    FullNavDelegate &_delegate;
    std::unique_ptr<FullWindow> _fullWindow;
    FullScreenPlayPanel *_playPanel;
    QUrl _movieURL;
    bool _fullScreenFromDesktopBackground = false;
    bool _autoShowDock = true;
    bool _mainMenuAndDockIsHidden = false;
    std::unique_ptr<QWidget> _blackWindow;
    QRect _restoreRect;
    QRect _fullMovieRect;
    std::unique_ptr<ScreenFader> _blackScreenFader;
};
