#pragma once
// Keys typed by xdotool to one window, as the X server delivers them (the
// window's own shortcut map and focus decide where they go).
#include <QString>

namespace TestSupport {

// `keys` are xdotool key names apart by spaces ("ctrl+shift+b Return"),
// 30 ms between them; false when xdotool failed.
bool typeXKeys(const QString &windowId, const QString &keys);

}
