#pragma once
// The dashcam buttons around the movie view: cameras, file list and map,
// speed unit, the two flips, viewer settings, recorder settings, print,
// capture, zoom, file open, the transport buttons the window does not hold
// itself, full screen, volume, and the three colour sliders with their reset
// button. Each item is a child of the window's content, named after its
// outlet ("mBtn1Ch", "mSldBrightness"...); the window's layout places and
// skins it. The controller takes the items as outlets and gives them their
// images and states.
class QAbstractButton;
class QString;
class QWidget;
class TRSlider;

struct DashcamToolbar {
    // Makes every item in the content widget.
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
