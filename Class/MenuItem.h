#pragma once
// A menu item of the application's menus: the controller action it sends
// (its name, read by the menu validation), its tag (the action's argument),
// whether it is an alternate form of the item before it, and whether a
// handler is connected to it. An item without a handler stays disabled.
#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class QMenu;
class QObject;

// Adds an item to the menu. The title is plain text: an "&" in it (a file
// name, a track name) shows as it is, never as a mnemonic.
QAction *addMenuItem(QMenu *menu, const QString &title, const char *action, int tag = 0,
                     const QKeySequence &key = QKeySequence());
// Makes a new item, not yet in a menu, owned by the parent.
QAction *makeMenuItem(QObject *parent, const QString &title, const char *action, int tag = 0,
                      const QKeySequence &key = QKeySequence());

// Connects the item's trigger to the handler, in the receiver's context.
void connectMenuItem(QAction *item, QObject *receiver, std::function<void()> handler);
// For an item whose trigger is connected elsewhere.
void setMenuItemHandled(QAction *item);
bool menuItemHasHandler(const QAction *item);

void setMenuItemAction(QAction *item, const char *action, int tag);

QString menuItemAction(const QAction *item);
int menuItemTag(const QAction *item);
void setMenuItemAlternate(QAction *item, bool alternate);
bool isMenuItemAlternate(const QAction *item);

// A title shown as it is: "&" doubled so that it is no mnemonic.
QString plainMenuTitle(const QString &title);
