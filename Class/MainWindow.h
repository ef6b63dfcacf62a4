#pragma once
// The application's one main window; its content has a fixed size
// (1024 x 723) and the menu bar adds its height above it. The content holds
// the dashcam toolbar and the colour sliders above the movie view, the movie
// view, the seek bar with the two time fields, the transport buttons, the
// volume and the GPS panel below it, and the dashcam column at its right; the
// controller takes them as its outlets (every control also has its object
// name, such as "mBtn1Ch"). The window is moved by dragging its background,
// never above the top of its screen, may stay on top of other windows, and
// closing it closes the movie.
#include "DashcamToolbar.h"
#include "Interface/WindowDrag.h"
#include "MainWindowFrames.h"

#include <QMainWindow>
#include <QRect>
#include <QUrl>

#include <functional>
#include <memory>

class DashcamArea;
class HoverButton;
class QAbstractButton;
class QLabel;
class SeekSlider;
class TimeTextField;
class TRSlider;
class ZMovieView;

// The places of the main window's controls in its content, origin at the
// top left.
namespace MainWindowLayout {

// A frame given from the content's bottom left corner, y growing upward.
constexpr QRect fromBottomLeft(int x, int y, int width, int height)
{
    return {x, MainWindowFrames::windowSize.height() - y - height, width, height};
}

inline constexpr QRect fileOpenButtonFrame{8, 13, 262, 22};
inline constexpr QRect oneChannelButtonFrame{282, 8, 46, 32};
inline constexpr QRect twoChannelButtonFrame{330, 8, 46, 32};
inline constexpr QRect verticalButtonFrame{390, 8, 36, 32};
inline constexpr QRect horizontalButtonFrame{428, 8, 36, 32};
// Zoom, capture, print, setup, viewer settings and full screen, from the
// left, each toolButtonSpacing further.
inline constexpr QRect zoomButtonFrame{532, 8, 36, 32};
inline constexpr int toolButtonSpacing = 38;
// The colour sliders in one row between the toolbar and the movie.
inline constexpr QRect colorPanelFrame{8, 48, 750, 57};
// 750 x 420 at (8, 190) from the bottom left: (8, 113) from the top left.
inline constexpr QRect movieViewFrame = fromBottomLeft(8, 190, 750, 420);
inline constexpr QRect lTimeTextFieldFrame{8, 541, 66, 18};
inline constexpr QRect seekSliderFrame{80, 541, 606, 18};
inline constexpr QRect rTimeTextFieldFrame{692, 541, 66, 18};
// Previous, back, play, stop, forward and next, centred under the movie.
inline constexpr int transportTop = 565;
inline constexpr int transportHeight = 40;
inline constexpr int transportSpacing = 6;
inline constexpr QRect muteButtonFrame{560, 574, 22, 22};
inline constexpr QRect volumeSliderFrame{586, 576, 132, 18};
inline constexpr QRect volumeButtonFrame{726, 571, 32, 28};
// The GPS fix, the speed and the position across the bottom.
inline constexpr QRect gpsPanelFrame{8, 613, 750, 102};
inline constexpr QRect dashcamColumnFrame{766, 8, 250, 707};

}

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int Width = 1024;
    static constexpr int Height = 723;

    explicit MainWindow(QWidget *parent = nullptr);

    ZMovieView *movieView() const { return _movieView; }
    // The movie view's origin in the content and the window's size, taken
    // when the window is built: the margin around the movie.
    QPoint movieViewMarginPoint() const { return _movieViewMarginPoint; }
    QSize movieViewMarginSize() const { return _movieViewMarginSize; }
    // The movie view comes back to its place after a screen mode had it.
    void takeBackMovieView();
    SeekSlider *seekSlider() const { return _seekSlider; }
    QLabel *lTimeTextField() const;
    // The right time field answers a click (it shows the duration or the
    // remaining time).
    TimeTextField *rTimeTextField() const;
    QAbstractButton *playButton() const;
    QAbstractButton *prevSeekButton() const;
    QAbstractButton *nextSeekButton() const;
    DashcamArea *dashcamArea() const { return _dashcamArea; }
    // A control by its object name ("mBtnStop", "mSldBrightness" ...).
    HoverButton *button(const QString &objectName) const;
    // The volume slider and the mute button (its image set by the controller).
    TRSlider *volumeSlider() const { return _volumeSlider; }
    QAbstractButton *muteButton() const { return _muteButton; }
    // The dashcam buttons and colour sliders around the movie view.
    const DashcamToolbar &dashcamToolbar() const { return *_dashcamToolbar; }

    // The title: a file's name, the last part of another URL, or the
    // application's name without a movie.
    void setMovieURL(const QUrl &url);

    bool alwaysOnTop() const { return _alwaysOnTop; }
    void setAlwaysOnTop(bool onTop);
    void setDesktopBackground(bool desktopBackground) { _desktopBackground = desktopBackground; }
    // The level asked for, capped as the window allows.
    void setLevel(MainWindowFrames::Level level);
    MainWindowFrames::Level level() const { return _level; }
    // Brings the window forward, unless it stays on top or lies on the desktop.
    void orderFrontRegardless();
    void makeKeyAndOrderFront();

    // The frame centred in the screen's visible area, its top edge (the
    // title bar) never above the area.
    QRect frameRectForScreen() const;
    // Moves the window there in a fifth of a second; `moved` runs once it
    // is there.
    void moveAnimated(const QPoint &origin, const std::function<void()> &moved = {});
    // Moves between the centred frame and the frame it had before, the
    // subtitles hidden meanwhile; nothing without a movie in the movie view.
    // The window manager's maximise and the Window menu's Zoom ask for it.
    void zoom();
    // The window is at the place zoom moves it to.
    bool isZoomed() const;

    void setVisible(bool visible) override;

signals:
    // The window is about to close.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void buildToolbar(QWidget *content);
    void buildTransport(QWidget *content);
    void buildVolume(QWidget *content);
    void buildColorPanel(QWidget *content);
    void applyLevel();
    // Centred in the screen's available area, a third of the free height
    // above, the title bar on the screen.
    void placeOnScreen();

    ZMovieView *_movieView;
    SeekSlider *_seekSlider;
    TimeTextField *_lTimeTextField;
    TimeTextField *_rTimeTextField;
    QAbstractButton *_muteButton;
    TRSlider *_volumeSlider;
    DashcamArea *_dashcamArea;
    std::unique_ptr<DashcamToolbar> _dashcamToolbar;
    QWidget *_content;
    WindowDrag _drag;
    QRect _zoomRestoreRect;
    QPoint _placedOrigin;
    QPoint _movieViewMarginPoint;
    QSize _movieViewMarginSize;
    bool _alwaysOnTop = false;
    bool _desktopBackground = false;
    MainWindowFrames::Level _level = MainWindowFrames::Level::Normal;
};
