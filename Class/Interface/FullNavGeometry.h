#pragma once
// The sizes and places of the full-screen browser, in coordinates whose
// origin is the bottom left corner of the enclosing view (y grows upward);
// flipped() turns such a rectangle into a widget's top-left coordinates.
#include <QRectF>
#include <QSizeF>

namespace FullNavGeometry {

QRectF flipped(const QRectF &rect, double parentHeight);

// The navigation view of the given size: its list container and title strip.
struct ViewLayout {
    QRectF container;
    QRectF title;
};
ViewLayout viewLayout(const QSizeF &size);

// Row height: a tenth of the list's height, in whole points.
double itemHeight(double listHeight);

// The first row shown: the selection stays on the middle row (the fifth of
// ten) except near the start and the end of the list.
int topIndex(double containerHeight, double itemHeight, int selection, int count);

// The list view's frame in its container: the whole list, shifted up by the
// rows hidden above; the container's bounds for an empty list.
QRectF calcViewRect(const QSizeF &container, double itemHeight, int selection, int count);

// The selection box's frame in the container's coordinates: the selected
// row grown by 60 points left and right and 37 above and below; the zero
// rect for an empty list.
QRectF selBoxRectInContainer(const QSizeF &container, double itemHeight, int selection, int count);
inline constexpr double selBoxHorizontalGrowth = 60;
inline constexpr double selBoxVerticalGrowth = 37;

// The preview's place in the left half of the full window's content
// bounds, for a movie of the given display size (640 x 360 without one).
QRectF previewRect(const QRectF &bounds, const QSizeF &movieSize);

// The marquee of a name wider than its row: how far it is shifted and, when
// the shifted name no longer fills the row, where its second copy starts
// (relative to the row's left edge) and how much of it is shown.
struct NameScroll {
    double shift = 0;
    double secondCopyX = 0;
    double secondCopyWidth = 0;
};
inline constexpr double nameScrollGap = 100;
NameScroll nameScroll(double nameWidth, double rectWidth, double offset);

}
