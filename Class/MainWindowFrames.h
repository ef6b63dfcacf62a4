#pragma once
// The main window's frame arithmetic as plain functions: where it is placed
// on a screen, the frame kept for a movie of any size, and the levels it may
// take. Rectangles are in screen coordinates with y growing downwards.
#include <QRect>
#include <QSize>

namespace MainWindowFrames {

inline constexpr QSize windowSize{1024, 723};

// At start-up, in the screen's available area: centred across, the free
// height split one third above and two thirds below. A window larger than
// the area keeps its top left corner in it, so that its title bar (and the
// menu bar below it) stays on the screen.
QRect placedFrame(const QRect &availableArea, const QSize &size = windowSize);

// The fixed-size frame for a movie, placed by align (0 centred in the
// visible area; 1 to 3 top edge kept with the centre, left or right edge; 4
// to 6 bottom edge kept likewise), then moved back inside the visible area
// across and at the bottom.
// The frame's size is the window's fixed one, or the size given (the frame
// with the title bar and menu bar the platform adds).
QRect frameRectForMovieSize(int align, const QRect &visibleArea, const QRect &current,
                            const QSize &size = windowSize);

// The window levels, lowest first; the main window never rises above the
// utility level, nor above the desktop level in desktop-background mode.
enum class Level { Desktop, Normal, Utility, ScreenSaver };
Level cappedLevel(Level level, bool desktopBackground);

}
