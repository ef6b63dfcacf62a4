#pragma once
// The full-screen play panel: a HUD panel over the full-screen picture with
// the movie's name, the full-screen seek bar, the transport buttons, the
// time fields and the volume slider (wired by the application controller).
// It never takes the keyboard, so keys keep going to the full-screen window;
// it fades in when the mouse moves over the movie's window and fades out,
// hiding the cursor, once the pointer has rested off it for more than a
// second. Main thread only; the fades hold the caller for their length.
#include "Platform/HostClock.h"

#include <QPoint>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>

class HoverButton;
class QLabel;
class QSlider;
class SeekSlider;
class TimeTextField;
class ZMovieView;
class ZMovieViewDelegate;

// What the panel's rules read of the desktop: the pointer, which window is
// key, the cursor. Tests give their own.
class PlayPanelEnvironment {
public:
    virtual ~PlayPanelEnvironment() = default;
    // Global coordinates.
    virtual QPoint pointerPosition() const = 0;
    virtual bool isKeyWindow(const QWidget *window) const = 0;
    virtual bool isCursorVisible() const = 0;
    virtual void hideCursorUntilMouseMoves() = 0;

    // The real pointer, active window and cursor.
    static PlayPanelEnvironment &system();
};

class PlayPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double fadeSeconds = 0.5;
    // The pointer rests this long (seconds) before the panel hides itself.
    static constexpr double restSeconds = 1.0;

    explicit PlayPanel(HostClock &clock = HostClock::system(),
                       PlayPanelEnvironment &environment = PlayPanelEnvironment::system());
    ~PlayPanel() override;

    // Outlets: the movie view whose window the panel serves, the viewer
    // settings panel, the controller that takes the scroll wheel.
    void setMovieView(ZMovieView *movieView) { _movieView = movieView; }
    void setControlPanel(QWidget *controlPanel) { _controlPanel = controlPanel; }
    void setAppController(ZMovieViewDelegate *controller) { _appController = controller; }

    // The file name, or nothing without a URL, as the title.
    void setMovieURL(const QUrl &url);

    // The mouse moved over the full-screen window: the panel comes up when a
    // movie is open, the movie's window is key and holds the pointer, and
    // the pointer is not over the visible viewer-settings panel.
    void showPanel();
    // Every second while full screen is on.
    void autoHidePanel();
    // Ordered front on the movie window's screen, from transparent.
    void orderFrontWithFadeIn();
    void orderOutWithFadeOut();
    // Moves to the movie window's screen (same offset from the screen's left
    // and top edges) and shows.
    void orderFront();
    // Hides at once, with the seek bar's time tool tip.
    void orderOut();
    // The pointer at a point of the panel: the seek bar shows the time there.
    void mouseMoved(const QPointF &point);

    // When the panel was last asked to show (host clock seconds); none after
    // it hid itself.
    std::optional<double> lastShowTime() const { return _lastShowTime; }
    bool isMovingByDragging() const { return _movingByDragging; }
    // The length of each fade; 0 shows and hides at once (tests).
    void setFadeDuration(double seconds) { _fadeDuration = seconds; }

    QLabel *titleTextField() const { return _titleTextField; }
    SeekSlider *seekSlider() const { return _seekSlider; }
    HoverButton *playButton() const { return _playButton; }
    HoverButton *prevSeekButton() const { return _prevSeekButton; }
    HoverButton *nextSeekButton() const { return _nextSeekButton; }
    QLabel *lTimeTextField() const { return _lTimeTextField; }
    // The right time field answers a click, as the main window's does.
    TimeTextField *rTimeTextField() const { return _rTimeTextField; }
    QSlider *volumeSlider() const { return _volumeSlider; }
    // The mute button; the controller gives it its images by the volume.
    HoverButton *muteButton() const { return _muteButton; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    QWidget *movieWindow() const;
    bool movieWindowIsKey() const;
    bool pointerInMovieWindow() const;
    bool controlPanelVisible() const;
    HoverButton *makeButton(const char *name, const QString &image);

    HostClock &_clock;
    PlayPanelEnvironment &_environment;
    QPointer<ZMovieView> _movieView;
    QLabel *_titleTextField;
    SeekSlider *_seekSlider;
    HoverButton *_prevSeekButton;
    HoverButton *_playButton;
    HoverButton *_nextSeekButton;
    QLabel *_lTimeTextField;
    TimeTextField *_rTimeTextField;
    QSlider *_volumeSlider;
    HoverButton *_muteButton;
    std::optional<double> _lastShowTime;
    bool _movingByDragging = false;
    QPointer<QWidget> _controlPanel;
    ZMovieViewDelegate *_appController = nullptr;
    double _fadeDuration = fadeSeconds;
};
