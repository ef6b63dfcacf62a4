/*
 * Pure integer arithmetic on rectangles and levels, with no state kept between calls. Both frame
 * functions first compute a wished-for origin and then clamp it to the given area, leaving the
 * size as passed in. Level capping works the same way, by taking minimums.
 */
#include "MainWindowFrames.h"

#include <algorithm>

namespace MainWindowFrames {

QRect placedFrame(const QRect &area, const QSize &size)
{
    // An empty area leaves nothing to centre in, so a fixed origin is returned before the clamping
    // below.
    if (area.isEmpty())
        return {QPoint(-512, -482), size};
    const int x = area.x() + (area.width() - size.width()) / 2;
    // With 1040 free and a height of 723, 317 / 3 puts the top 105 below the area's top.
    const int y = area.y() + (area.height() - size.height()) / 3;
    return {QPoint(std::max(x, area.x()), std::max(y, area.y())), size};
}

QRect frameRectForMovieSize(int align, const QRect &visibleArea, const QRect &current, const QSize &size)
{
    const int w = size.width(), h = size.height();
    const QRect &v = visibleArea;
    const int centreX = current.x() + (current.width() - w) / 2;
    // Growing from width 1000 at x 100 to 1024 gives x 76, so the right edge stays at 1100.
    const int rightX = current.x() - (w - current.width());
    const int topKept = current.y();
    const int bottomKept = current.y() + current.height() - h;
    QPoint origin;
    switch (align) {
    case 1: origin = {centreX, topKept}; break;
    case 2: origin = {current.x(), topKept}; break;
    case 3: origin = {rightX, topKept}; break;
    case 4: origin = {centreX, bottomKept}; break;
    case 5: origin = {current.x(), bottomKept}; break;
    case 6: origin = {rightX, bottomKept}; break;
    default: origin = {v.x() + (v.width() - w) / 2, v.y() + (v.height() - h) / 2}; break;
    }
    if (origin.x() < v.x())
        origin.setX(v.x());
    else if (origin.x() + w > v.x() + v.width())
        origin.setX(v.x() + v.width() - w);
    // Only the bottom edge is held; the top is not limited.
    origin.setY(std::min(origin.y(), v.y() + v.height() - h));
    return {origin, size};
}

Level cappedLevel(Level level, bool desktopBackground)
{
    // std::min relies on the enum being declared lowest level first.
    if (desktopBackground)
        level = std::min(level, Level::Desktop);
    return std::min(level, Level::Utility);
}

}
