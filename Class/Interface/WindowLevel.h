#pragma once
// The stacking level of a top-level window: above others, normal, below
// all others, or the desktop: below all others and never given the focus (a
// window manager raises a focused borderless window that covers its screen
// above every other, as a full-screen one), given by the stays-on-top,
// stays-on-bottom and no-focus flags. A native window takes the new level as it stands: making it again
// would take the movie's drawing surface, a native child, with it.
#include <Qt>

class QWidget;

namespace WindowLevel {

enum class Stacking { Desktop, Below, Normal, Above };

void setStacking(QWidget *window, Stacking stacking);
Stacking stacking(const QWidget *window);

}
