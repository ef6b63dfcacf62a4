#pragma once
// What the full-screen window and controller ask of the full-screen play
// panel: shown when the mouse moves over the full window, told where the
// pointer is over it, hidden by the one-second activity timer once the
// pointer rests, ordered out when full screen ends or the navigation closes
// a movie, and given the movie's name. The application controller hands
// its panel to the full-screen controller (setFullScreenPlayPanel); without
// one these calls are not made.
#include <QRect>
#include <QUrl>

class FullScreenPlayPanel {
public:
    virtual ~FullScreenPlayPanel() = default;
    virtual void showPanel() = 0;
    // The panel's frame on the screen.
    virtual QRect frameGeometry() const = 0;
    // The pointer over the panel, in the panel's own coordinates.
    virtual void mouseMoved(const QPoint &point) = 0;
    virtual void autoHidePanel() = 0;
    virtual bool isVisible() const = 0;
    virtual void orderOut() = 0;
    virtual void setMovieURL(const QUrl &url) = 0;
};
