/*
 * Builds the whole subtitle menu in one pass and returns pointers to the items that have to be
 * reached later. Every item goes through one helper, which localizes the title and passes on an
 * action name and a tag. Items of one group share an action name, so the tag alone tells them
 * apart: in the step groups 1 and -1 are opposite directions and 0 is the default. The order of
 * the calls is the order on screen.
 */
#include "SubtitleMenu.h"

#include "MenuItem.h"
#include "Platform/Localization.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

QAction *addItem(QMenu *menu, const char *title, const char *action, int tag,
                 const QKeySequence &key = QKeySequence())
{
    return addMenuItem(menu, ZLocalized(title), action, tag, key);
}

QKeySequence commandControl(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | Qt::ALT | key);
}

}

SubtitleMenu buildSubtitleMenu(QMenuBar *menuBar)
{
    SubtitleMenu m;
    m.menu = menuBar->addMenu(ZLocalized("Subtitle"));
    m.menu->addSeparator();
    m.visibleItem = addItem(m.menu, "Hide Subtitle", "subtitleVisibleAction", 0, commandControl(Qt::Key_V));

    // The parent given here owns the submenu, because adding an existing QMenu to another menu
    // does not transfer ownership.
    QMenu *positions = new QMenu(m.menu);
    // The tag counts along with the titles, from 0 for "Top of Screen" to 4 for "Letter Box", so
    // reordering the titles changes what each one sends.
    int tag = 0;
    for (const char *title : {"Top of Screen", "Top of Movie", "Center of Movie", "Bottom of Movie", "Letter Box"}) {
        QAction *item = addItem(positions, title, "subtitlePositionAction", tag++);
        item->setCheckable(true);
        m.positionItems.append(item);
    }
    positions->addSeparator();
    // Sits at index 5 with tag -1 and is not checkable, unlike the five before it, so index and
    // tag differ here.
    m.positionItems.append(addItem(positions, "Next Position", "subtitlePositionAction", -1, commandControl(Qt::Key_P)));
    // The action returned is the entry that opens the submenu; it takes its text next, as the
    // submenu was made without a title.
    m.subtitle0MenuItem = m.menu->addMenu(positions);
    m.subtitle0MenuItem->setText(QStringLiteral("<%1>").arg(ZLocalized("None")));

    m.menu->addSeparator();
    m.fontSizeBiggerMenuItem = addItem(m.menu, "Subtitle Font Size Bigger", "subtitleFontSizeAction", 1, commandControl(Qt::Key_Equal));
    m.fontSizeSmallerMenuItem = addItem(m.menu, "Subtitle Font Size Smaller", "subtitleFontSizeAction", -1, commandControl(Qt::Key_Minus));
    m.fontSizeDefaultMenuItem = addItem(m.menu, "Subtitle Font Size Default", "subtitleFontSizeAction", 0, commandControl(Qt::Key_0));
    m.menu->addSeparator();
    m.vMarginBiggerMenuItem = addItem(m.menu, "Subtitle VMargin Bigger", "subtitleVMarginAction", 1, commandControl(Qt::Key_Up));
    m.vMarginSmallerMenuItem = addItem(m.menu, "Subtitle VMargin Smaller", "subtitleVMarginAction", -1, commandControl(Qt::Key_Down));
    m.vMarginDefaultMenuItem = addItem(m.menu, "Subtitle VMargin Default", "subtitleVMarginAction", 0);
    m.menu->addSeparator();
    // Later is -1 and earlier is 1, in contrast to the groups above, where the first item carries
    // 1.
    m.syncLaterMenuItem = addItem(m.menu, "Subtitle Sync Later", "subtitleSyncAction", -1, commandControl(Qt::Key_Comma));
    m.syncEarlierMenuItem = addItem(m.menu, "Subtitle Sync Earlier", "subtitleSyncAction", 1, commandControl(Qt::Key_Period));
    m.syncDefaultMenuItem = addItem(m.menu, "Subtitle Sync Default", "subtitleSyncAction", 0, commandControl(Qt::Key_Slash));
    m.menu->addSeparator();

    QMenu *letterBox = m.menu->addMenu(ZLocalized("Letter Box Height"));
    int lines = 0;
    for (const char *title : {"Letter Box Height : None", "Letter Box Height : 1 Line", "Letter Box Height : 2 Lines",
                              "Letter Box Height : 3 Lines"})
        m.letterBoxItems.append(addItem(letterBox, title, "letterBoxHeightAction", lines++));
    // 100 stands apart from the line counts 0 to 3, which are the tags of the loop.
    m.letterBoxItems.append(addItem(letterBox, "Letter Box Height : Auto", "letterBoxHeightAction", 100));

    m.menu->addSeparator();
    m.openFileItem = addItem(m.menu, "Open Subtitle File...", "openSubtitleFileAction", 0, commandControl(Qt::Key_O));
    m.addFileItem = addItem(m.menu, "Add Subtitle File...", "addSubtitleFileAction", 0);
    m.encodingMenu = m.menu->addMenu(ZLocalized("Reopen Subtitle With Encoding"));
    return m;
}
