#pragma once
// The borderless window of the screen modes, black, over the whole screen
// of the main window: it holds the movie view while full screen, desktop
// background or the navigation is on. Given the movie view while no movie
// is open, it enters the navigation: the browser over its right half and the
// movie view hidden at the preview's place. It is made native at once, so
// that the movie view's OpenGL surface, a native child window, moves into it
// as it stands.
#include <QPointer>
#include <QUrl>
#include <QWidget>

class FullNavDelegate;
class FullNavView;
class FullScreenPlayPanel;
class QScreen;
class TimerScheduler;
class UserDefaults;
class ZMovieView;

class FullWindow : public QWidget {
public:
    FullWindow(QScreen *screen, FullNavDelegate &delegate, TimerScheduler &scheduler, UserDefaults &defaults);
    ~FullWindow() override;

    // The play panel the mouse shows (none: no panel).
    void setPlayPanel(FullScreenPlayPanel *panel) { _playPanel = panel; }
    void setMovieURL(const QUrl &url);

    ZMovieView *movieView() const { return _movieView; }
    void setMovieView(ZMovieView *view);
    // Lets the movie view go; its own window takes it back.
    void releaseMovieView();

    FullNavView *navView() const { return _navView; }
    bool isNavigation() const { return _navView != nullptr; }
    bool isNavigating() const;
    bool isPreviewing() const;
    void selectUpper();
    void selectLower();
    void selectMovie(const QUrl &url);
    void openCurrent();
    // Back from the movie playing full size, or from a folder: false when
    // there was nothing to close.
    bool closeCurrent();
    bool canCloseCurrent() const;

    // Mouse moves show the play panel only between the begin and the end
    // of full screen or navigation.
    void setAcceptsMouseMovedEvents(bool accepts) { _acceptsMouseMoved = accepts; }
    bool acceptsMouseMovedEvents() const { return _acceptsMouseMoved; }
    void mouseMoved(const QPoint &globalPosition);
    void hideCursorUntilMouseMoves();
    void showCursor();

    // Below all other windows (the desktop background) or at the normal level.
    void setDesktopLevel(bool desktop);
    bool isDesktopLevel() const { return _desktopLevel; }

    // Shows the movie view, hides the navigation and leaves the screen.
    void orderOut();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchMouse(QWidget *widget, bool watch);

    FullNavDelegate &_delegate;
    TimerScheduler &_scheduler;
    UserDefaults &_defaults;
    QPointer<ZMovieView> _movieView;
    FullScreenPlayPanel *_playPanel = nullptr;
    FullNavView *_navView = nullptr;
    bool _acceptsMouseMoved = false;
    bool _cursorHidden = false;
    bool _desktopLevel = false;
};
