#pragma once
// What the viewer-settings panel asks of the application controller: the
// toolbar actions its controls stand for and the state they show. The
// controller implements it and hands itself to the panel.
#include <QString>

class MoviePictureControls;
class ZMovie;

class ControlPanelDelegate {
public:
    virtual ~ControlPanelDelegate() = default;

    virtual ZMovie *movie() const = 0;
    virtual void touchBtnViewerSettingOk() = 0;
    virtual void setButtonToolTipItem() = 0;
    virtual void showMovieMessage(const QString &message) = 0;
    // The camera shown, always-on-top and the two mirrorings.
    virtual bool getmIs1ChMode() const = 0;
    virtual void touchBtn1ch() = 0;
    virtual void touchBtn2ch() = 0;
    virtual bool getmAlwaysOnTop() const = 0;
    virtual void setAlwaysOnTopEnabled(bool enabled) = 0;
    virtual bool getmIsRightLeftTurn() const = 0;
    virtual bool getmIsTopBottomTurn() const = 0;
    virtual void touchBtnRightLeftTurn() = 0;
    virtual void touchBtnTopBottomTurn() = 0;
    // The picture's colour controls and the main window's colour sliders.
    virtual MoviePictureControls *pictureControls() const = 0;
    virtual void setSliderBrightness(double value) = 0;
    virtual void setSliderContrast(double value) = 0;
    virtual void setSliderSaturation(double value) = 0;
    virtual void resetColorSliderItem() = 0;
    virtual void setPlayRate(float rate) = 0;
};
