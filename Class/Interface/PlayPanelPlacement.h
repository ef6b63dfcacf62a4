#pragma once
// Where the full-screen play panel first stands: centred across the screen,
// low on it, over the bottom of the picture. The rule is kept in coordinates
// whose origin is the screen's bottom left corner (y grows upward); the
// panel's window takes it through frameOnScreen.
#include <QRect>
#include <QRectF>
#include <QSizeF>

namespace PlayPanelPlacement {

// The panel's bottom edge stands this part of the screen's height above the
// screen's bottom edge.
inline constexpr double bottomMarginRatio = 0.1;

// The panel's frame on a screen of that size, in the screen's bottom-left
// coordinates, in whole points.
QRectF defaultFrame(const QSizeF &screen, const QSizeF &panel);

// The same on a screen given by its geometry in the desktop's coordinates
// (top-left origin, y downward).
QRect frameOnScreen(const QRect &screenGeometry, const QSize &panel);

}
