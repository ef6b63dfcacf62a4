#pragma once
// The floating viewer-settings panel: the dashcam texts' language, the
// camera shown, repeat, always-on-top, picture mirroring, the picture's
// colour controls, the play rate and a few information fields. A frameless
// tool window of the main window that never takes the keyboard focus, moved
// by dragging its body and kept below the screen's top. Its controls call
// the controller's toolbar actions; the controller keeps them in step when
// the same state changes from the main window. Its tab is remembered in the
// "ControlTab" setting.
#include <QPointF>
#include <QUrl>
#include <QWidget>

class ControlPanelDelegate;
class MoviePictureControls;
class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QRadioButton;
class QSlider;
class QStackedWidget;
class TRSlider;

class ControlPanel : public QWidget {
    Q_OBJECT
public:
    // The tabs' identifiers, in the segments' order.
    static const QStringList &tabIdentifiers();

    ControlPanel(ControlPanelDelegate &controller, QWidget *mainWindow);

    void showPanel();
    void hidePanel();
    void setLanguageUIItem();
    void setDataUIItem();
    void setMovieURL(const QUrl &url);
    void updatePlaybackRateSlider(float rate);
    void setRtnCh1Enable();
    void setRtnCh2Enable();
    void setRtnVerticalEnable();
    void setRtnHorizotalEnable();
    // Both mirroring radios at once (either or none on).
    void setMirroringRadios(bool leftRight, bool topBottom);
    void setSliderBrightness(double value);
    void setSliderContrast(double value);
    void setSliderSaturation(double value);
    // The colour slider of the tag (Brightness, Contrast, Saturation).
    void setColorSlider(int tag, double value);
    float subtitleTrackLoadingTime() const { return _subtitleTrackLoadingTime; }
    void setSubtitleTrackLoadingTime(float time) { _subtitleTrackLoadingTime = time; }

    // Actions of the controls; the tag is the sender's.
    void segmentedControlAction(int segment);
    void videoColorControlsAction(int tag);
    void videoColorControlsDefaultsAction(int tag);
    // From the slider (true) or from its reset button (false).
    void playbackRateAction(bool fromSlider);
    void touchPopButtonLanguageAction();
    void touchRadioButtonCh1Action();
    void touchRadioButtonCh2Action();
    void touchRadioRetryOnAction();
    void touchRadioRetryOffAction();
    void touchRadioAlwaysTopOnAction();
    void touchRadioAlwaysTopOffAction();
    void touchRadioVerticalAction();
    void touchRadioHorizontalAction();

    // Outlets, for the window's layout and for tests.
    QComboBox *languagePopUp() const { return mPBtnLang; }
    QRadioButton *mRBtnCh1, *mRBtnCh2, *mRBtnRetryOn, *mRBtnRetryOff, *mRBtnAlwaysTopOn, *mRBtnAlwaysTopOff,
        *mRBtnVertical, *mRBtnHorizontal;
    TRSlider *_videoBrightnessSlider, *_videoContrastSlider, *_videoSaturationSlider;
    QSlider *_videoHueSlider, *_playbackRateSlider;
    QAbstractButton *mBtnOk;
    QLabel *_movieFilenameTextField;
    // The information the controller writes: the file's size and bit rate,
    // the frame rates, the range repeat's beginning and end.
    QLabel *_dataSizeBpsTextField, *_fpsTextField, *_repeatBeginningTextField, *_repeatEndTextField;
    int selectedTab() const;
    QPointF initialDragPoint() const { return _initialDragPoint; }

protected:
    // However the panel goes, the main window's tool tips follow a language
    // change and the tab is remembered.
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QWidget *makeSettingsTab();
    QWidget *makeVideoTab();
    QWidget *makeInfoTab();
    bool hasMovie() const;
    void flipFromRadio(void (ControlPanelDelegate::*flip)());

    ControlPanelDelegate &_appController;
    QButtonGroup *_segmentedControl;
    QStackedWidget *_tabView;
    QComboBox *mPBtnLang;
    // Labels by string-table key.
    std::vector<std::pair<QLabel *, QString>> _texts;
    QPointF _initialDragPoint{-1, -1};
    float _subtitleTrackLoadingTime = 0;
};
