#pragma once
// Draws a horizontal slider entirely from images: a knob, and a bar of a left
// cap, a filled middle before the knob, an empty middle after it and a right
// cap. A cell without any image leaves the drawing to the standard slider.
#include <QImage>
#include <QRectF>
#include <memory>

class QPainter;

// Where the slider's value stands, for the choice of bar parts.
struct TRSliderValue {
    int value = 0;
    int minimum = 0;
    int maximum = 0;
};

class TRSliderCell {
public:
    TRSliderCell() = default;

    // Nothing when every image given is null.
    static std::unique_ptr<TRSliderCell> initWithKnobImage(const QImage &knobImage);
    static std::unique_ptr<TRSliderCell> initWithKnobImage(const QImage &knobImage, const QImage &barFillImage,
                                                           const QImage &barLeftAgeImage,
                                                           const QImage &andbarRightAgeImage);
    static std::unique_ptr<TRSliderCell> initWithKnobImage(const QImage &knobImage, const QImage &barFillImage,
                                                           const QImage &barFillBeforeKnobImage,
                                                           const QImage &barLeftAgeImage,
                                                           const QImage &barRightAgeImage);

    const QImage &knobImage() const { return _knobImage; }
    const QImage &barFillImage() const { return _barFillImage; }
    const QImage &barFillBeforeKnobImage() const { return _barFillBeforeKnobImage; }
    const QImage &barLeftAgeImage() const { return _barLeftAgeImage; }
    const QImage &barRightAgeImage() const { return _barRightAgeImage; }
    void setKnobImage(const QImage &image) { _knobImage = image; }
    // Either bar image, set while the other is missing, serves for both.
    void setBarFillImage(const QImage &image);
    void setBarFillBeforeKnobImage(const QImage &image);
    void setBarLeftAgeImage(const QImage &image) { _barLeftAgeImage = image; }
    void setBarRightAgeImage(const QImage &image) { _barRightAgeImage = image; }

    bool hasAnyImage() const;
    bool hasKnobImage() const { return !_knobImage.isNull(); }

    // The bar in rect (control coordinates, top-left origin when flipped):
    // the before-knob part unless the value is the minimum, the after-knob
    // part unless it is the maximum. Needs at least one image.
    void drawBarInside(QPainter &painter, const QRectF &rect, bool flipped, const TRSliderValue &value);
    // The knob image over a bar redrawn for the knob's new place.
    // A paint that draws the bar only through the knob first gives the bar's
    // rectangle here, so that no bar is drawn for the knob's old place.
    void setBarGeometry(const QRectF &rect, bool flipped);
    void drawKnob(QPainter &painter, const QRectF &knobRect, const TRSliderValue &value);

    QRectF createBeforeKnobRect() const;
    QRectF createAfterKnobRect() const;
    // Top-left corner of the knob image for the stored bar and knob rectangles.
    QPointF knobImagePoint() const;

    QRectF currentKnobRect() const { return _currentKnobRect; }
    QRectF barRect() const { return _barRect; }

private:
    QRectF _currentKnobRect;
    QRectF _barRect;
    bool _flipped = false;
    QImage _knobImage;
    QImage _barFillImage;
    QImage _barFillBeforeKnobImage;
    QImage _barLeftAgeImage;
    QImage _barRightAgeImage;
};

// Fills rect with a left part and a right part at their own widths and the
// middle stretched between them, each scaled to the rectangle's height.
void drawThreePartImage(QPainter &painter, const QRectF &rect, const QImage &left, const QImage &middle,
                        const QImage &right);
