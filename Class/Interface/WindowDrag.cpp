/*
 * Turns pointer positions into window origins: pressed at (110, 60) with origin (100, 50), a
 * pointer at (130, 60) gives (120, 50).
 */
#include "Interface/WindowDrag.h"

#include <algorithm>

std::optional<QPoint> WindowDrag::dragged(const QPoint &globalPosition) const
{
    if (!underWay())
        return std::nullopt;
    return globalPosition - _initial;
}

QPoint keptBelowScreenTop(const QPoint &origin, const QRect &screen)
{
    return {origin.x(), std::max(origin.y(), screen.top())};
}
