#pragma once
// Moving a window by a press on its background: the press position relative
// to the window's origin is kept until the release, and every drag movement
// puts the origin at the pointer less that offset.
#include <QPoint>
#include <QRect>
#include <optional>

class WindowDrag {
public:
    void press(const QPoint &globalPosition, const QPoint &windowOrigin) { _initial = globalPosition - windowOrigin; }
    void release() { _initial = QPoint(-1, -1); }
    bool underWay() const { return _initial.x() >= 0 && _initial.y() >= 0; }
    // The window's new origin, nothing when no press started a drag.
    std::optional<QPoint> dragged(const QPoint &globalPosition) const;

private:
    QPoint _initial{-1, -1};
};

// An origin whose window top edge would lie above the screen's top is moved
// down to it; the other edges are not limited.
QPoint keptBelowScreenTop(const QPoint &origin, const QRect &screen);
