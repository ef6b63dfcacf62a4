// The colour sliders of the main window's dashcam toolbar (brightness,
// contrast, saturation) and their reset button, kept in step with the
// viewer-settings panel's sliders.
#include "AppController.h"

#include "Dashcam/ControlPanel.h"
#include "Dashcam/PictureColorControl.h"
#include "DashcamToolbar.h"
#include "Interface/SliderScale.h"
#include "Interface/TRSlider.h"
#include "Platform/SystemLog.h"

#include <QAbstractButton>
#include <QSignalBlocker>

void AppController::connectColorSliders(const DashcamToolbar &toolbar)
{
    const std::pair<TRSlider *, int> sliders[] = {
        {toolbar.mSldBrightness, BrightnessTag}, {toolbar.mSldContrast, ContrastTag}, {toolbar.mSldChroma, SaturationTag}};
    for (const auto &[slider, tag] : sliders)
        connect(slider, &QAbstractSlider::valueChanged, this, [this, tag = tag] { tarvioVideoColorControlsAction(tag); });
    connect(toolbar.mBtnColorReset, &QAbstractButton::clicked, this,
            [this] { tarvioVideoColorControlsDefaultsAction(ResetAllColorsTag); });
}

void AppController::initSliderItem()
{
    if (!mToolbar)
        return;
    setSliderRange(mToolbar->mSldBrightness, -1, 1, kColorSliderScale);
    setSliderRange(mToolbar->mSldContrast, 0, 2, kColorSliderScale);
    setSliderRange(mToolbar->mSldChroma, 0, 2, kColorSliderScale);
    moveColorSliders();
}

TRSlider *AppController::colorSlider(int tag) const
{
    if (!mToolbar)
        return nullptr;
    switch (tag) {
    case BrightnessTag:
        return mToolbar->mSldBrightness;
    case ContrastTag:
        return mToolbar->mSldContrast;
    case SaturationTag:
        return mToolbar->mSldChroma;
    default:
        return nullptr;
    }
}

void AppController::moveColorSliders()
{
    const double values[] = {mCurrBrightness, mCurrContrast, mCurrChroma};
    for (int tag = BrightnessTag; tag <= SaturationTag; ++tag) {
        TRSlider *slider = colorSlider(tag);
        const QSignalBlocker blocker(slider);
        setSliderValue(slider, values[tag], kColorSliderScale);
    }
}

void AppController::tarvioVideoColorControlsAction(int tag)
{
    zLog("videoColorControlsAction..");
    TRSlider *slider = colorSlider(tag);
    if (!slider)
        return;
    const double value = sliderValue(slider, kColorSliderScale);
    const float shown = applyPictureColor(pictureControls(), tag, value);
    showMessage(pictureColorMessage(tag, shown));
    (tag == BrightnessTag ? mCurrBrightness : tag == ContrastTag ? mCurrContrast : mCurrChroma) = value;
    if (mControlPanel)
        mControlPanel->setColorSlider(tag, value);
}

void AppController::tarvioVideoColorControlsDefaultsAction(int tag)
{
    if (tag == ResetAllColorsTag)
        resetColorSliderItem();
}

void AppController::resetColorSliderItem()
{
    mCurrBrightness = 0;
    mCurrContrast = 1;
    mCurrChroma = 1;
    moveColorSliders();
    for (int tag = BrightnessTag; tag <= SaturationTag; ++tag)
        tarvioVideoColorControlsAction(tag);
}

void AppController::setSliderBrightness(double value)
{
    mCurrBrightness = value;
    moveColorSliders();
}

void AppController::setSliderContrast(double value)
{
    mCurrContrast = value;
    moveColorSliders();
}

void AppController::setSliderSaturation(double value)
{
    mCurrChroma = value;
    moveColorSliders();
}
