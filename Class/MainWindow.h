#pragma once
// The application's one main window, of a fixed size. It holds the movie
// view, the seek bar, the transport buttons, the two time fields, the
// dashcam toolbar around the movie view and the dashcam column beside it; the controller takes them as its
// outlets. Closing the window closes the movie.
#include "DashcamToolbar.h"

#include <QMainWindow>
#include <QRect>

#include <memory>

class DashcamArea;
class QAbstractButton;
class QLabel;
class SeekSlider;
class TRSlider;
class ZMovieView;

// The places of the main window's controls, in the window's coordinates with
// the origin at the bottom left of its content, as the window is laid out.
namespace MainWindowLayout {

inline constexpr QRect movieViewFrame{8, 190, 750, 420};
inline constexpr QRect lTimeTextFieldFrame{8, 162, 66, 18};
inline constexpr QRect seekSliderFrame{80, 162, 606, 18};
inline constexpr QRect rTimeTextFieldFrame{692, 162, 66, 18};
inline constexpr QRect prevSeekButtonFrame{301, 122, 44, 30};
inline constexpr QRect playButtonFrame{353, 122, 64, 30};
inline constexpr QRect nextSeekButtonFrame{425, 122, 44, 30};
inline constexpr QRect muteButtonFrame{604, 126, 22, 22};
inline constexpr QRect volumeSliderFrame{630, 128, 128, 18};

// A frame with a bottom-left origin as widget geometry in a content of the
// given height.
QRect widgetGeometry(const QRect &frame, int contentHeight);

}

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int Width = 1024;
    static constexpr int Height = 723;

    explicit MainWindow(QWidget *parent = nullptr);

    ZMovieView *movieView() const { return _movieView; }
    SeekSlider *seekSlider() const { return _seekSlider; }
    QLabel *lTimeTextField() const { return _lTimeTextField; }
    QLabel *rTimeTextField() const { return _rTimeTextField; }
    QAbstractButton *playButton() const { return _playButton; }
    QAbstractButton *prevSeekButton() const { return _prevSeekButton; }
    QAbstractButton *nextSeekButton() const { return _nextSeekButton; }
    // The volume slider and the mute button (its icon set by the controller).
    TRSlider *volumeSlider() const { return _volumeSlider; }
    QAbstractButton *muteButton() const { return _muteButton; }
    DashcamArea *dashcamArea() const { return _dashcamArea; }
    // The dashcam buttons and colour sliders around the movie view.
    const DashcamToolbar &dashcamToolbar() const { return *_dashcamToolbar; }

signals:
    // The window is about to close.
    void closing();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ZMovieView *_movieView;
    SeekSlider *_seekSlider;
    QLabel *_lTimeTextField;
    QLabel *_rTimeTextField;
    QAbstractButton *_playButton;
    QAbstractButton *_prevSeekButton;
    QAbstractButton *_nextSeekButton;
    QAbstractButton *_muteButton;
    TRSlider *_volumeSlider;
    DashcamArea *_dashcamArea;
    std::unique_ptr<DashcamToolbar> _dashcamToolbar;
};
