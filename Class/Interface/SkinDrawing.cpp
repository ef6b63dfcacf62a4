/*
 * Paints and measures skinned controls without keeping any state. skinImage() finds the pixmaps,
 * ThreePartImages picks the plain or active set and hands it to drawThreePart(), and the
 * SkinGeometry functions compute rectangles from plain numbers, so they need no widget or painter.
 */
#include "Interface/SkinDrawing.h"

#include "Platform/ImageLoader.h"

#include <QPainter>
#include <cmath>

void drawThreePart(QPainter &painter, const QRect &rect, const QPixmap &left, const QPixmap &middle,
                   const QPixmap &right)
{
    if (!left.isNull())
        painter.drawPixmap(rect.x(), rect.y(), left);
    // A null cap has width 0, so the middle then reaches that edge. When the caps fill the rect or
    // more, the middle is left out: 20 - 12 - 10 = -2.
    const int middleWidth = rect.width() - left.width() - right.width();
    // Stretched in width only; the height is the image's own, and the rect's height plays no part.
    if (!middle.isNull() && middleWidth > 0)
        painter.drawPixmap(QRect(rect.x() + left.width(), rect.y(), middleWidth, middle.height()), middle);
    if (!right.isNull())
        painter.drawPixmap(rect.x() + rect.width() - right.width(), rect.y(), right);
}

QPixmap skinImage(const QString &prefix, const QString &part, const QString &variant, const QString *fallback)
{
    const QPixmap image = loadNamedPixmap(prefix + part + variant);
    if (image.isNull() && fallback)
        return loadNamedPixmap(prefix + part + *fallback);
    return image;
}

void ThreePartImages::draw(QPainter &painter, const QRect &rect, bool active) const
{
    drawThreePart(painter, rect, active ? leftActive : left, active ? middleActive : middle,
                  active ? rightActive : right);
}

namespace SkinGeometry {

ButtonCaps buttonCaps(int tag)
{
    if (tag < 0)
        return {QStringLiteral("ButtonRoundLeft"), QStringLiteral("ButtonFlatRight")};
    if (tag == 0)
        return {QStringLiteral("ButtonRoundLeft"), QStringLiteral("ButtonRoundRight")};
    return {QStringLiteral("ButtonFlatLeft"), QStringLiteral("ButtonRoundRight")};
}

int buttonBezelTop(const QRect &frame, int capHeight)
{
    // Whole-number division: a frame 25 high at y 0 with a cap of 20 starts at 2. A cap taller
    // than the frame starts above it.
    return frame.y() + (frame.height() - capHeight) / 2;
}

QRect popUpTitleRect(const QRect &titleRect, const QRect &frame)
{
    // The width comes from the frame, not from the title's own width: x 8 in a frame 100 wide
    // leaves 100 - 8 - 14 = 78.
    return {titleRect.x(), titleRect.y(), frame.width() - titleRect.x() - popUpArrowRoom, titleRect.height()};
}

// A single segment counts as First, because that test comes before the one for the last.
SegmentPlace segmentPlace(int segment, int count)
{
    if (segment == 0)
        return SegmentPlace::First;
    return segment < count - 1 ? SegmentPlace::Middle : SegmentPlace::Last;
}

SegmentSpan segmentSpan(int segment, int count, int x, int width, ControlSize size)
{
    struct Widening {
        int left, extra;
    };
    // Per place: regular size, then small size.
    static constexpr Widening table[3][2] = {
        {{11, 19}, {8, 14}},  // first
        {{9, 18}, {7, 13}},   // middle
        {{9, 19}, {7, 15}},   // last
    };
    if (size == ControlSize::Mini)
        return {x, width};
    // The table's rows follow the order of SegmentPlace and must change with it. A regular first
    // segment at x 50, width 40, becomes x 39, width 59.
    const Widening w = table[int(segmentPlace(segment, count))][size == ControlSize::Small ? 1 : 0];
    return {x - w.left, width + w.extra};
}

QRect segmentLabelRect(const SegmentSpan &span, const QRect &frame, ControlSize size)
{
    switch (size) {
    case ControlSize::Regular:
        return {span.x, frame.y() + 1, span.width, frame.height() - 2};
    case ControlSize::Small:
        return {span.x, frame.y(), span.width, frame.height() - 2};
    case ControlSize::Mini:
        break;
    }
    return {span.x, frame.y() - 1, span.width, frame.height()};
}

QRect sliderKnobRect(const QRect &standardKnob, int knobImageWidth)
{
    // Cut toward zero: an image 15 wide over a standard knob of 10 moves x left by 2, not 2.5.
    const int x = standardKnob.x() - int(std::trunc((knobImageWidth - standardKnob.width()) / 2.0));
    // Counted from 0, not from the standard knob's own y.
    const int y = int(std::trunc((standardKnob.height() - 10) / 2.0));
    return {x, y, standardKnob.width(), standardKnob.height()};
}

}
