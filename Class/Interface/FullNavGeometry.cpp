/*
 * Works out the browser's layout with functions that keep no state. topIndex() alone decides how
 * far the list is scrolled; calcViewRect() and selBoxRectInContainer() both build on it, so the
 * list and the selection box line up as long as they get the same container, row height, selection
 * and count.
 */
#include "FullNavGeometry.h"

#include <cmath>

namespace FullNavGeometry {

QRectF flipped(const QRectF &rect, double parentHeight)
{
    // In a parent 100 high, a rectangle at y 10 and 20 high moves to y 70. Applying it twice gives
    // the first rectangle back.
    return {rect.x(), parentHeight - rect.y() - rect.height(), rect.width(), rect.height()};
}

ViewLayout viewLayout(const QSizeF &size)
{
    const double w = size.width();
    const double h = size.height();
    // Each part is cut to whole points on its own. For a height of 1080 the title gets 102, the
    // gap 27, the list 712 and the bottom margin 124, so the title starts at 863 and ends at 965.
    const double titleHeight = std::trunc(0.095 * h);
    const double gap = std::trunc(0.025 * h);
    const double listHeight = std::trunc(0.66 * h);
    const double bottomMargin = std::trunc(0.115 * h);
    const double leftMargin = std::trunc(0.075 * w);
    const double rightMargin = std::trunc(0.195 * w);
    const double width = w - (leftMargin + rightMargin);
    return {QRectF(leftMargin, bottomMargin, width, listHeight),
            QRectF(leftMargin, listHeight + gap + bottomMargin, width, titleHeight)};
}

double itemHeight(double listHeight)
{
    return std::trunc(listHeight / 10);
}

int topIndex(double containerHeight, double itemHeight, int selection, int count)
{
    const int visible = itemHeight > 0 ? int(containerHeight / itemHeight) : 0;
    const int half = visible / 2;
    // Ten visible rows give half 5 and lead 4. Of 30 rows, selection 12 then gives top 8, and
    // selections up to 4 give 0.
    const int lead = visible % 2 == 0 ? half - 1 : half;
    if (selection - lead <= 0 || count <= visible)
        return 0;
    // Both branches meet without a jump: of 30 rows with ten visible, selection 24 gives 24 - 4 =
    // 20, and 25 gives 30 - 10 = 20.
    if (selection < count - half)
        return selection - lead;
    return count - visible;
}

QRectF calcViewRect(const QSizeF &container, double itemHeight, int selection, int count)
{
    if (count == 0)
        return {QPointF(0, 0), container};
    const double height = count * itemHeight;
    const int top = topIndex(container.height(), itemHeight, selection, count);
    // With y growing upward, row 0 is at the frame's upper end. For a container 700 high, 30 rows
    // of 70 and top 8, y is 700 - 2100 + 560 = -840, which puts the upper end at 1260, eight rows
    // above the container.
    return {0, container.height() - height + top * itemHeight, container.width(), height};
}

QRectF selBoxRectInContainer(const QSizeF &container, double itemHeight, int selection, int count)
{
    if (count == 0)
        return {};
    const int top = topIndex(container.height(), itemHeight, selection, count);
    const QRectF row(0, container.height() - itemHeight - (selection - top) * itemHeight, container.width(),
                     itemHeight);
    return row.adjusted(-selBoxHorizontalGrowth, -selBoxVerticalGrowth, selBoxHorizontalGrowth,
                        selBoxVerticalGrowth);
}

QRectF previewRect(const QRectF &bounds, const QSizeF &movieSize)
{
    // A size with either side zero or less is replaced too, which keeps the division below from
    // dividing by zero.
    const QSizeF size = movieSize.isEmpty() ? QSizeF(640, 360) : movieSize;
    const double half = bounds.width() * 0.5;
    const double leftMargin = std::trunc(0.195 * half);
    const double rightMargin = std::trunc(0.075 * half);
    const double width = half - (leftMargin + rightMargin);
    const float height = float(width * size.height() / size.width());
    return {bounds.x() + leftMargin, bounds.y() + (bounds.height() - height) * 0.5, width, height};
}

NameScroll nameScroll(double nameWidth, double rectWidth, double offset)
{
    const long period = long(nameWidth + nameScrollGap);
    const double shift = period > 0 ? double(long(offset) % period) : 0;
    NameScroll scroll{shift, 0, 0};
    // A name 500 wide has a period of 600. In a row 400 wide, offset 750 gives shift 150 and no
    // second copy; offset 900 gives shift 300, with the copy at 300 showing 100. The copy reaches
    // 0 just as the shift wraps, so the loop has no visible seam.
    if (shift > 0 && rectWidth + shift > period) {
        scroll.secondCopyX = period - shift;
        scroll.secondCopyWidth = rectWidth + shift - period;
    }
    return scroll;
}

}
