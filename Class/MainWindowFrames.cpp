#include "MainWindowFrames.h"

#include <algorithm>

namespace MainWindowFrames {

QRect placedFrame(const QRect &screen)
{
    if (screen.isEmpty())
        return {QPoint(-512, -482), windowSize};
    const int freeHeight = screen.height() - windowSize.height();
    return {QPoint(screen.x() + (screen.width() - windowSize.width()) / 2, screen.y() + freeHeight / 3),
            windowSize};
}

QRect frameRectForMovieSize(int align, const QRect &visibleArea, const QRect &current)
{
    const int w = windowSize.width(), h = windowSize.height();
    const QRect &v = visibleArea;
    const int centreX = current.x() + (current.width() - w) / 2;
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
    return {origin, windowSize};
}

Level cappedLevel(Level level, bool desktopBackground)
{
    if (desktopBackground)
        level = std::min(level, Level::Desktop);
    return std::min(level, Level::Utility);
}

}
