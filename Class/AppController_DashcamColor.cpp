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

// Ties the three colour sliders to the values kept in the session. A move by the user goes from
// the slider to the picture, the message, the session and the viewer panel. A value set through
// the setSlider methods goes to the session first, and the sliders are then moved to match with
// their signals blocked.
void AppController::connectColorSliders(const DashcamToolbar &toolbar)
{
    const std::pair<TRSlider *, int> sliders[] = {
        {toolbar.mSldBrightness, BrightnessTag}, {toolbar.mSldContrast, ContrastTag}, {toolbar.mSldChroma, SaturationTag}};
    // The tag is copied into the lambda by an initialiser, since C++17 does not let a structured
    // binding be captured by its plain name.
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
    // Comes after the ranges, because a Qt slider clamps its value to the range it has at that
    // moment.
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
    const double values[] = {mDashcam.colorValue(BrightnessTag), mDashcam.colorValue(ContrastTag),
                             mDashcam.colorValue(SaturationTag)};
    // The tags double as indexes into values, so they must start at 0 and run without gaps in the
    // order of the array.
    for (int tag = BrightnessTag; tag <= SaturationTag; ++tag) {
        TRSlider *slider = colorSlider(tag);
        // Without the blocker valueChanged would run tarvioVideoColorControlsAction, which shows a
        // message and stores the value read back from the slider.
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
    // The message shows what applyPictureColor returned, while the session and the panel get the
    // slider's own value.
    showMessage(pictureColorMessage(tag, shown));
    mDashcam.setColorValue(tag, value);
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
    mDashcam.resetColorValues();
    // Must stand between the reset and the loop: the action reads its value from the slider, and
    // the silent move does not start it.
    moveColorSliders();
    for (int tag = BrightnessTag; tag <= SaturationTag; ++tag)
        tarvioVideoColorControlsAction(tag);
}

// Stores and displays the value only; with the signals blocked, nothing is applied to the picture
// from here.
void AppController::setSliderBrightness(double value)
{
    mDashcam.setColorValue(BrightnessTag, value);
    moveColorSliders();
}

void AppController::setSliderContrast(double value)
{
    mDashcam.setColorValue(ContrastTag, value);
    moveColorSliders();
}

void AppController::setSliderSaturation(double value)
{
    mDashcam.setColorValue(SaturationTag, value);
    moveColorSliders();
}
