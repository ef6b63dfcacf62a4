#include "SubtitleMenu.h"

#include "Platform/Localization.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {

QAction *addItem(QMenu *menu, const char *title, int tag, const QKeySequence &key = QKeySequence())
{
    QAction *item = menu->addAction(ZLocalized(title));
    item->setData(tag);
    item->setShortcut(key);
    return item;
}

QKeySequence commandControl(Qt::Key key)
{
    return QKeySequence(Qt::CTRL | Qt::ALT | key);
}

}

QList<QAction *> SubtitleMenu::trackItems() const
{
    QList<QAction *> items{subtitle0MenuItem,     fontSizeSmallerMenuItem, fontSizeBiggerMenuItem,
                           fontSizeDefaultMenuItem, vMarginSmallerMenuItem, vMarginBiggerMenuItem,
                           vMarginDefaultMenuItem,  syncLaterMenuItem,      syncEarlierMenuItem,
                           syncDefaultMenuItem};
    return items + positionItems;
}

SubtitleMenu buildSubtitleMenu(QMenuBar *menuBar)
{
    SubtitleMenu m;
    m.menu = menuBar->addMenu(ZLocalized("Subtitle"));
    m.menu->addSeparator();
    m.visibleItem = addItem(m.menu, "Hide Subtitle", 0, commandControl(Qt::Key_V));

    QMenu *positions = new QMenu(m.menu);
    int tag = 0;
    for (const char *title : {"Top of Screen", "Top of Movie", "Center of Movie", "Bottom of Movie", "Letter Box"}) {
        QAction *item = addItem(positions, title, tag++);
        item->setCheckable(true);
        m.positionItems.append(item);
    }
    positions->addSeparator();
    m.positionItems.append(addItem(positions, "Next Position", -1, commandControl(Qt::Key_P)));
    m.subtitle0MenuItem = m.menu->addMenu(positions);
    m.subtitle0MenuItem->setText(QStringLiteral("<%1>").arg(ZLocalized("None")));

    m.menu->addSeparator();
    m.fontSizeBiggerMenuItem = addItem(m.menu, "Subtitle Font Size Bigger", 1, commandControl(Qt::Key_Equal));
    m.fontSizeSmallerMenuItem = addItem(m.menu, "Subtitle Font Size Smaller", -1, commandControl(Qt::Key_Minus));
    m.fontSizeDefaultMenuItem = addItem(m.menu, "Subtitle Font Size Default", 0, commandControl(Qt::Key_0));
    m.menu->addSeparator();
    m.vMarginBiggerMenuItem = addItem(m.menu, "Subtitle VMargin Bigger", 1, commandControl(Qt::Key_Up));
    m.vMarginSmallerMenuItem = addItem(m.menu, "Subtitle VMargin Smaller", -1, commandControl(Qt::Key_Down));
    m.vMarginDefaultMenuItem = addItem(m.menu, "Subtitle VMargin Default", 0);
    m.menu->addSeparator();
    m.syncLaterMenuItem = addItem(m.menu, "Subtitle Sync Later", -1, commandControl(Qt::Key_Comma));
    m.syncEarlierMenuItem = addItem(m.menu, "Subtitle Sync Earlier", 1, commandControl(Qt::Key_Period));
    m.syncDefaultMenuItem = addItem(m.menu, "Subtitle Sync Default", 0, commandControl(Qt::Key_Slash));
    m.menu->addSeparator();

    QMenu *letterBox = m.menu->addMenu(ZLocalized("Letter Box Height"));
    int lines = 0;
    for (const char *title : {"Letter Box Height : None", "Letter Box Height : 1 Line", "Letter Box Height : 2 Lines",
                              "Letter Box Height : 3 Lines"})
        m.letterBoxItems.append(addItem(letterBox, title, lines++));
    m.letterBoxItems.append(addItem(letterBox, "Letter Box Height : Auto", 100));
    return m;
}

int menuItemTag(const QAction *item)
{
    return item ? item->data().toInt() : 0;
}
