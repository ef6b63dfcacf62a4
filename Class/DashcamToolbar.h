#pragma once
// The dashcam buttons around the movie view: cameras, file list and map,
// speed unit, the two flips, viewer settings, recorder settings, print,
// capture, zoom, file open, the transport buttons the window does not hold
// itself, full screen, volume, and the three colour sliders with their reset
// button. Each item is a child of the window's content, named after its
// outlet ("mBtn1Ch", "mSldBrightness"...), so that the window's layout can
// find and place it; until then it stands at its place below. The controller
// takes the items as outlets and gives them their images and states.
#include <QRect>

class QAbstractButton;
class QWidget;
class TRSlider;

// The items' default places in the window's coordinates, origin at the
// bottom left of its content.
namespace DashcamToolbarLayout {

inline constexpr int topRowY = 652;
inline constexpr QRect buttonSize{0, 0, 44, 32};
inline constexpr int buttonSpacing = 48;
inline constexpr QRect fileOpenButtonFrame{630, topRowY, 128, 32};
inline constexpr int transportRowY = 122;
inline constexpr QRect colorSliderFrame{8, 66, 180, 20};
inline constexpr int colorSliderSpacing = 196;
inline constexpr QRect colorLabelFrame{8, 88, 180, 16};

}

struct DashcamToolbar {
    // Makes every item in the content widget, at its default place.
    explicit DashcamToolbar(QWidget *content);

    QAbstractButton *mBtn1Ch;
    QAbstractButton *mBtn2Ch;
    QAbstractButton *mBtnFileList;
    QAbstractButton *mBtnMap;
    QAbstractButton *mBtnVelocity;
    QAbstractButton *mBtnVertical;
    QAbstractButton *mBtnHorizontal;
    QAbstractButton *mBtnViewer;
    QAbstractButton *mBtnSetup;
    QAbstractButton *mBtnPrint;
    QAbstractButton *mBtnCapture;
    QAbstractButton *mBtnZoom;
    QAbstractButton *mBtnFileOpen;
    QAbstractButton *mBtnPlayPre;
    QAbstractButton *mBtnStop;
    QAbstractButton *mBtnPlayNext;
    QAbstractButton *mBtnFullScreen;
    QAbstractButton *mBtnVolume;
    QAbstractButton *mBtnColorReset;
    TRSlider *mSldBrightness;
    TRSlider *mSldContrast;
    TRSlider *mSldChroma;
};

// The image a button shows, by name ("1ch_on"); the name stays readable as
// the button's "imageName" property.
void setButtonImage(QAbstractButton *button, const QString &name);
