/*
 * Computes where the knob and bar images go and paints them. The cell keeps two rectangles between
 * calls, one for the bar and one for the knob, and the geometry methods read both, so they must be
 * set before a part is placed. drawKnob stores the knob rectangle, has drawBarInside paint the
 * parts on either side of it, and lays the knob image on top. Both bar parts end in
 * drawThreePartImage, which fits caps and middle into one rectangle.
 */
#include "Interface/TRSliderCell.h"

#include <QPainter>

namespace {

bool allNull(std::initializer_list<const QImage *> images)
{
    for (const QImage *image : images)
        if (!image->isNull())
            return false;
    return true;
}

// The width an image takes when scaled to height.
qreal widthAtHeight(const QImage &image, qreal height)
{
    return image.isNull() || image.height() == 0 ? 0 : image.width() * height / image.height();
}

}

std::unique_ptr<TRSliderCell> TRSliderCell::initWithKnobImage(const QImage &knobImage)
{
    return initWithKnobImage(knobImage, {}, {}, {}, {});
}

// The one fill image is passed twice, so the bar looks the same before and after the knob.
std::unique_ptr<TRSliderCell> TRSliderCell::initWithKnobImage(const QImage &knobImage, const QImage &barFillImage,
                                                              const QImage &barLeftAgeImage,
                                                              const QImage &andbarRightAgeImage)
{
    return initWithKnobImage(knobImage, barFillImage, barFillImage, barLeftAgeImage, andbarRightAgeImage);
}

std::unique_ptr<TRSliderCell> TRSliderCell::initWithKnobImage(const QImage &knobImage, const QImage &barFillImage,
                                                              const QImage &barFillBeforeKnobImage,
                                                              const QImage &barLeftAgeImage,
                                                              const QImage &barRightAgeImage)
{
    if (allNull({&knobImage, &barFillImage, &barFillBeforeKnobImage, &barLeftAgeImage, &barRightAgeImage}))
        return nullptr;
    auto cell = std::make_unique<TRSliderCell>();
    // The fields are assigned directly, not through the setters, so a null bar image stays null
    // here instead of borrowing the other one.
    cell->_knobImage = knobImage;
    cell->_barFillImage = barFillImage;
    cell->_barFillBeforeKnobImage = barFillBeforeKnobImage;
    cell->_barLeftAgeImage = barLeftAgeImage;
    cell->_barRightAgeImage = barRightAgeImage;
    return cell;
}

// On an empty cell, setting image A fills both bar parts with A; setting B afterwards changes only
// the part after the knob, since the other is no longer null.
void TRSliderCell::setBarFillImage(const QImage &image)
{
    _barFillImage = image;
    if (_barFillBeforeKnobImage.isNull())
        _barFillBeforeKnobImage = image;
}

void TRSliderCell::setBarFillBeforeKnobImage(const QImage &image)
{
    _barFillBeforeKnobImage = image;
    if (_barFillImage.isNull())
        _barFillImage = image;
}

bool TRSliderCell::hasAnyImage() const
{
    return !allNull({&_knobImage, &_barFillImage, &_barFillBeforeKnobImage, &_barLeftAgeImage, &_barRightAgeImage});
}

QRectF TRSliderCell::createBeforeKnobRect() const
{
    // An image 11 high gives height 8 and y 7. A null image gives height -3, which
    // drawThreePartImage skips.
    const qreal height = _barFillBeforeKnobImage.height() - 3;
    return QRectF(_barRect.x(), height / 2 + 3, _currentKnobRect.x() + _knobImage.width() / 2.0, height);
}

QRectF TRSliderCell::createAfterKnobRect() const
{
    // The split lies half a knob image to the right of the knob rectangle's left edge: knob x 40
    // and an image 20 wide give 50, leaving 150 of a bar 200 wide.
    const qreal x = _currentKnobRect.x() + _knobImage.width() / 2.0;
    const qreal height = _barFillImage.height();
    return QRectF(x, height / 2, _barRect.width() - x, height);
}

QPointF TRSliderCell::knobImagePoint() const
{
    const qreal barWidth = _barRect.width();
    // Guards the division below for a bar that has no width yet.
    if (barWidth <= 0)
        return {0, _currentKnobRect.y()};
    // Scales the knob's x down by the share of the bar that the image's extra width takes. With a
    // bar of 200, an image of 30, a knob rectangle of 20 and x 100, the result is 190 * 100 / 200
    // = 95.
    const qreal x = (barWidth - (_knobImage.width() - _currentKnobRect.width())) * _currentKnobRect.x() / barWidth;
    return {x, _currentKnobRect.y()};
}

void TRSliderCell::setBarGeometry(const QRectF &rect, bool flipped)
{
    _barRect = rect;
    _flipped = flipped;
}

void TRSliderCell::drawBarInside(QPainter &painter, const QRectF &rect, bool flipped, const TRSliderValue &value)
{
    setBarGeometry(rect, flipped);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1.0);
    // The fill image also serves as the right part, so this half has a cap only at its outer end.
    // When minimum and maximum are equal and the value matches them, neither half is drawn.
    if (value.value != value.minimum)
        drawThreePartImage(painter, createBeforeKnobRect(), _barLeftAgeImage, _barFillBeforeKnobImage,
                           _barFillBeforeKnobImage);
    if (value.value != value.maximum)
        drawThreePartImage(painter, createAfterKnobRect(), _barFillImage, _barFillImage, _barRightAgeImage);
}

void TRSliderCell::drawKnob(QPainter &painter, const QRectF &knobRect, const TRSliderValue &value)
{
    // Has to be stored before the bar is drawn, because both bar rectangles are split at the
    // knob's position.
    _currentKnobRect = knobRect;
    drawBarInside(painter, _barRect, _flipped, value);
    painter.drawImage(knobImagePoint(), _knobImage);
}

void drawThreePartImage(QPainter &painter, const QRectF &rect, const QImage &left, const QImage &middle,
                        const QImage &right)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    // The left part gets its width first and the right part what remains. In a rectangle 10 wide,
    // caps of 8 and 5 become 8 and 2, and the middle gets nothing.
    const qreal leftWidth = std::min(widthAtHeight(left, rect.height()), rect.width());
    const qreal rightWidth = std::min(widthAtHeight(right, rect.height()), rect.width() - leftWidth);
    const QRectF leftRect(rect.x(), rect.y(), leftWidth, rect.height());
    const QRectF rightRect(rect.right() - rightWidth, rect.y(), rightWidth, rect.height());
    const QRectF middleRect(leftRect.right(), rect.y(), rightRect.left() - leftRect.right(), rect.height());
    if (!left.isNull())
        painter.drawImage(leftRect, left);
    if (!middle.isNull() && middleRect.width() > 0)
        painter.drawImage(middleRect, middle);
    if (!right.isNull())
        painter.drawImage(rightRect, right);
}
