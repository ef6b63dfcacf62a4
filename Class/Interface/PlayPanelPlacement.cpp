/*
 * Computes the panel's starting frame: defaultFrame places it from the bottom left, and
 * frameOnScreen flips the result and adds the screen's origin.
 */
#include "Interface/PlayPanelPlacement.h"

#include <cmath>

namespace PlayPanelPlacement {

QRectF defaultFrame(const QSizeF &screen, const QSizeF &panel)
{
    const double x = std::floor((screen.width() - panel.width()) / 2);
    const double y = std::floor(screen.height() * bottomMarginRatio);
    return {x, y, panel.width(), panel.height()};
}

QRect frameOnScreen(const QRect &screenGeometry, const QSize &panel)
{
    // A 480x78 panel on a 1920x1080 screen gets x 720 and y 108, so top is 1080 - 108 - 78 = 894.
    const QRectF frame = defaultFrame(QSizeF(screenGeometry.size()), QSizeF(panel));
    // The one turn from the screen's bottom-left coordinates to the desktop's.
    const double top = screenGeometry.height() - frame.y() - frame.height();
    return QRect(screenGeometry.left() + int(frame.x()), screenGeometry.top() + int(top), panel.width(),
                 panel.height());
}

}
