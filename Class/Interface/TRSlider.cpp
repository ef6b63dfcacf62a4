/*
 * Connects a Qt slider to a cell that holds the images and draws them. The factories build the
 * cell first and wrap it in a slider only when it exists, while the image setters forward to the
 * cell and then schedule a repaint. On a paint the style supplies the groove and handle
 * rectangles, and the cell turns them, with the current value and range, into image positions. The
 * value itself stays with QSlider; the cell is handed a copy for each drawing.
 */
#include "Interface/TRSlider.h"

#include "Platform/ImageLoader.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionSlider>

TRSlider::TRSlider(QWidget *parent) : TRSlider(std::make_unique<TRSliderCell>(), parent) {}

TRSlider::TRSlider(std::unique_ptr<TRSliderCell> cell, QWidget *parent)
    : QSlider(Qt::Horizontal, parent), _cell(std::move(cell))
{
}

TRSlider::~TRSlider() = default;

// The slider takes over the cell and the caller owns the slider, which has no parent yet. The
// constructor used here is private, so std::make_unique could not reach it.
std::unique_ptr<TRSlider> TRSlider::withCell(std::unique_ptr<TRSliderCell> cell)
{
    if (!cell)
        return nullptr;
    return std::unique_ptr<TRSlider>(new TRSlider(std::move(cell), nullptr));
}

std::unique_ptr<TRSlider> TRSlider::initWithKnobImage(const QImage &knobImage)
{
    return withCell(TRSliderCell::initWithKnobImage(knobImage));
}

std::unique_ptr<TRSlider> TRSlider::initWithKnobImage(const QImage &knobImage, const QImage &barFillImage,
                                                      const QImage &barLeftAgeImage,
                                                      const QImage &andbarRightAgeImage)
{
    return withCell(TRSliderCell::initWithKnobImage(knobImage, barFillImage, barLeftAgeImage, andbarRightAgeImage));
}

std::unique_ptr<TRSlider> TRSlider::initWithKnobImage(const QImage &knobImage, const QImage &barFillImage,
                                                      const QImage &barFillBeforeKnobImage,
                                                      const QImage &barLeftAgeImage,
                                                      const QImage &barRightAgeImage)
{
    return withCell(TRSliderCell::initWithKnobImage(knobImage, barFillImage, barFillBeforeKnobImage,
                                                    barLeftAgeImage, barRightAgeImage));
}

// Sets the images on the cell directly rather than through the slider's own setters, so a single
// repaint request covers all five.
void TRSlider::loadDashcamImages()
{
    _cell->setKnobImage(loadNamedImage(QStringLiteral("bar_icon")));
    // If no bar fill is set yet, the cell also takes this image for the part after the knob, until
    // the next call replaces it.
    _cell->setBarFillBeforeKnobImage(loadNamedImage(QStringLiteral("bar_on6")));
    _cell->setBarFillImage(loadNamedImage(QStringLiteral("bar_off5")));
    _cell->setBarLeftAgeImage(loadNamedImage(QStringLiteral("bar_left_age")));
    _cell->setBarRightAgeImage(loadNamedImage(QStringLiteral("bar_right_age")));
    imagesChanged();
}

void TRSlider::setKnobImage(const QImage &image)
{
    _cell->setKnobImage(image);
    imagesChanged();
}

void TRSlider::setBarFillImage(const QImage &image)
{
    _cell->setBarFillImage(image);
    imagesChanged();
}

void TRSlider::setBarFillBeforeKnobImage(const QImage &image)
{
    _cell->setBarFillBeforeKnobImage(image);
    imagesChanged();
}

void TRSlider::setBarLeftAgeImage(const QImage &image)
{
    _cell->setBarLeftAgeImage(image);
    imagesChanged();
}

void TRSlider::setBarRightAgeImage(const QImage &image)
{
    _cell->setBarRightAgeImage(image);
    imagesChanged();
}

void TRSlider::imagesChanged()
{
    update();
}

void TRSlider::sliderChange(SliderChange change)
{
    QSlider::sliderChange(change);
    update();
}

// The update() for a partial request only queues another paint event; the current one still draws
// to the end.
void TRSlider::paintEvent(QPaintEvent *event)
{
    // A part of the slider asked to repaint (hover, exposure) repaints all of it.
    if (event->rect() != rect())
        update();
    if (!_cell->hasAnyImage()) {
        QSlider::paintEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRectF bar = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRectF knob = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const TRSliderValue value{this->value(), minimum(), maximum()};

    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Qt's widget coordinates have their origin at the top left: flipped.
    if (_cell->hasKnobImage()) {
        // Must come before drawKnob, which redraws the bar from the stored rectangle and would
        // otherwise use the one from an earlier paint, or an empty one the first time.
        _cell->setBarGeometry(bar, true);
        _cell->drawKnob(painter, knob, value);
        return;
    }
    _cell->drawBarInside(painter, bar, true, value);
    // Limits the style to the handle, so the image bar just drawn stays visible as the groove.
    option.subControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &option, &painter, this);
}
