#pragma once
// What the dashcam controls ask of the movie view's picture: its colour
// controls, the two half-turn flips and the current picture for printing.
// The movie view provides them by deriving from this interface; the
// controller finds them on its movie view and, while the view has none,
// its calls to them do nothing.
#include <QImage>

class MoviePictureControls {
public:
    virtual ~MoviePictureControls() = default;

    virtual float brightness() const = 0;
    virtual float saturation() const = 0;
    virtual float contrast() const = 0;
    virtual void setBrightness(float brightness) = 0;
    virtual void setSaturation(float saturation) = 0;
    virtual void setContrast(float contrast) = 0;
    // Value false turns the picture upside down (top-bottom) or mirrors it
    // left to right; true restores it. The new turn replaces the old one.
    virtual void turnVideoTopWithValue(bool value) = 0;
    virtual void turnVideoRightWithValue(bool value) = 0;
    // The shown picture (the alternative capture size when asked), null when
    // there is none.
    virtual QImage getCurrentImage(bool alternative) = 0;
};
