#pragma once
// The subtitle-encoding menus of the main menu and of the subtitle
// preferences: one item per encoding this system can decode, in the order of
// TextEncodings::menuTable, separators between the groups.
#include <QAction>
#include <QMenu>
#include <functional>

// Empties the menu and fills it. Each item's data is its encoding number;
// choosing an item calls action with it.
void buildEncodingMenu(QMenu *menu, const std::function<void(QAction *item)> &action);
