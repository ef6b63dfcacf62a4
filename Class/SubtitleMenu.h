#pragma once
// The subtitle menu of the main window's menu bar: the language items
// (made by the controller for the loaded tracks), the visibility item, the
// current track's item with the position items in its submenu, and the
// font size, vertical margin, sync and letter-box items, and the
// subtitle files' open, add and reopen-with-encoding items. Each item's tag
// (MenuItem.h) is the command's argument. Ctrl+Alt stands for Command+Control.
#include <QList>

class QAction;
class QMenu;
class QMenuBar;

struct SubtitleMenu {
    QMenu *menu = nullptr;
    QAction *visibleItem = nullptr;
    QAction *subtitle0MenuItem = nullptr;
    QList<QAction *> positionItems;  // tags 0 to 4, then -1 for the next position
    QAction *fontSizeSmallerMenuItem = nullptr;
    QAction *fontSizeBiggerMenuItem = nullptr;
    QAction *fontSizeDefaultMenuItem = nullptr;
    QAction *vMarginSmallerMenuItem = nullptr;
    QAction *vMarginBiggerMenuItem = nullptr;
    QAction *vMarginDefaultMenuItem = nullptr;
    QAction *syncLaterMenuItem = nullptr;
    QAction *syncEarlierMenuItem = nullptr;
    QAction *syncDefaultMenuItem = nullptr;
    QList<QAction *> letterBoxItems;  // tags 0 to 3 and 100
    QAction *openFileItem = nullptr;
    QAction *addFileItem = nullptr;
    QMenu *encodingMenu = nullptr;  // filled with the encodings by the controller
};

// Adds the menu to the bar.
SubtitleMenu buildSubtitleMenu(QMenuBar *menuBar);
