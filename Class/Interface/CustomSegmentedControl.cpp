/*
 * Draws a row of segments from skin images and lets a mouse press select one. A change of skin or
 * size reloads the images and repaints. Painting and hit testing both rely on segmentRect, so they
 * agree on where a segment lies. Setting the selection from code emits no signal; a press selects
 * first and then emits.
 */
#include "Interface/CustomSegmentedControl.h"

#include <QMouseEvent>
#include <QPainter>

using SkinGeometry::ControlSize;

CustomSegmentedControl::CustomSegmentedControl(const QStringList &labels, QWidget *parent)
    : QWidget(parent), _labels(labels)
{
    loadImages();
}

void CustomSegmentedControl::setImageName(const QString &prefix, const QColor &titleColor,
                                          const QColor &selectedTitleColor)
{
    _prefix = prefix;
    _titleColor = titleColor;
    _selectedTitleColor = selectedTitleColor;
    loadImages();
}

void CustomSegmentedControl::setControlSize(ControlSize size)
{
    _size = size;
    loadImages();
}

void CustomSegmentedControl::loadImages()
{
    // The mini size uses no images, so those of an earlier size are cleared.
    if (_size == ControlSize::Mini) {
        _images = {};
        _separator = {};
    } else {
        const QString base = _size == ControlSize::Small ? QStringLiteral("SegmentedSmall") : QStringLiteral("Segmented");
        const QString selected = QStringLiteral("Selected");
        // Each part is given as plain and then selected; the list fills the fields by position, so
        // its order must match theirs.
        _images = {skinImage(_prefix, base + "Left"),  skinImage(_prefix, base + "Left", selected),
                   skinImage(_prefix, base + "Mid"),   skinImage(_prefix, base + "Mid", selected),
                   skinImage(_prefix, base + "Right"), skinImage(_prefix, base + "Right", selected)};
        _separator = skinImage(_prefix, base + "Sep");
    }
    update();
}

void CustomSegmentedControl::setSelectedSegment(int segment)
{
    // Any number out of range clears the selection: with three segments, both 3 and -1 give -1.
    _selected = segment >= 0 && segment < segmentCount() ? segment : -1;
    update();
}

QRect CustomSegmentedControl::segmentRect(int segment) const
{
    // The caps reach out of the first and last segments' spans, so the
    // segments share the width left inside them.
    const int inset = _size == ControlSize::Small ? 8 : _size == ControlSize::Regular ? 11 : 0;
    const int inner = width() - 2 * inset;
    // Keeps the division below valid when there are no labels.
    const int n = std::max(1, segmentCount());
    // Both edges are computed from the whole width, so rounding leaves no gaps. At regular size
    // and 122 wide, three segments share 100 pixels: the edges are 11, 44, 77 and 111, the widths
    // 33, 33 and 34.
    const int left = inset + inner * segment / n;
    return {left, 1, inset + inner * (segment + 1) / n - left, height() - 1};
}

QSize CustomSegmentedControl::sizeHint() const
{
    // Three labels ask for 202 pixels: 60 each, plus 22, which is twice the regular inset.
    return {std::max(1, segmentCount()) * 60 + 22, _size == ControlSize::Small ? 20 : 24};
}

void CustomSegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int n = segmentCount();
    for (int s = 0; s < n; ++s) {
        const QRect frame = segmentRect(s);
        const SkinGeometry::SegmentSpan span = SkinGeometry::segmentSpan(s, n, frame.x(), frame.width(), _size);
        const bool selected = s == _selected;
        const SkinGeometry::SegmentPlace place = SkinGeometry::segmentPlace(s, n);
        const QPixmap &middle = selected ? _images.middleActive : _images.middle;
        // Only the first segment has a left cap; each later one starts with the separator that
        // divides it from its neighbour.
        const QPixmap &left = place == SkinGeometry::SegmentPlace::First
                                  ? (selected ? _images.leftActive : _images.left)
                                  : _separator;
        // An inner segment ends in the middle image, as the next one draws the separator.
        const QPixmap &right = place == SkinGeometry::SegmentPlace::Last && n > 1
                                   ? (selected ? _images.rightActive : _images.right)
                                   : middle;
        // The frame starts at y 1, so the images are drawn from y 0.
        drawThreePart(painter, QRect(span.x, frame.y() - 1, span.width, frame.height()), left, middle, right);
        painter.setPen(selected ? _selectedTitleColor : _titleColor);
        painter.drawText(SkinGeometry::segmentLabelRect(span, frame, _size), Qt::AlignCenter, _labels[s]);
    }
}

void CustomSegmentedControl::mousePressEvent(QMouseEvent *event)
{
    for (int s = 0; s < segmentCount(); ++s) {
        // A press in the inset at either end hits no segment and changes nothing. Pressing the
        // selected segment emits the signal again.
        if (segmentRect(s).contains(event->position().toPoint())) {
            setSelectedSegment(s);
            emit segmentClicked(s);
            return;
        }
    }
}
