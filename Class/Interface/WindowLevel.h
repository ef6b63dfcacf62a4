#pragma once
// The stacking level of a top-level window: above others, normal or below
// all others (the desktop), given by the stays-on-top and stays-on-bottom
// flags. A native window takes the new level as it stands: making it again
// would take the movie's drawing surface, a native child, with it.
#include <Qt>

class QWidget;

namespace WindowLevel {

enum class Stacking { Below, Normal, Above };

void setStacking(QWidget *window, Stacking stacking);
Stacking stacking(const QWidget *window);

}
