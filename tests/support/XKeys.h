#pragma once
// Keys typed by xdotool to one window, as the X server delivers them (the
// window's own shortcut map and focus decide where they go), and clicks of
// the pointer.
#include <QPoint>
#include <QString>

namespace TestSupport {

// `keys` are xdotool key names apart by spaces ("ctrl+shift+b Return"),
// 30 ms between them; false when xdotool failed.
bool typeXKeys(const QString &windowId, const QString &keys);

// Moves the pointer to the point of the window and clicks its left button;
// false when xdotool failed.
bool clickXPointer(const QString &windowId, const QPoint &point);

}
