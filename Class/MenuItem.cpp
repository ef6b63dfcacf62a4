/*
 * Stores a menu item's action name, tag, alternate flag and handled flag as dynamic properties on
 * a plain QAction, so no subclass is needed. Setters and readers share the same property keys. The
 * readers accept a null item and give an empty string, 0 or false for it, as they do for a
 * property never set; the setters need a real item.
 */
#include "MenuItem.h"

#include <QAction>
#include <QMenu>

namespace {

const char actionProperty[] = "action";
const char tagProperty[] = "tag";
const char alternateProperty[] = "alternate";
const char handledProperty[] = "handled";

}

QAction *makeMenuItem(QObject *parent, const QString &title, const char *action, int tag, const QKeySequence &key)
{
    // The title is escaped here, so callers must pass it raw; one already escaped would be doubled
    // again.
    auto *item = new QAction(plainMenuTitle(title), parent);
    setMenuItemAction(item, action, tag);
    item->setShortcut(key);
    return item;
}

QAction *addMenuItem(QMenu *menu, const QString &title, const char *action, int tag, const QKeySequence &key)
{
    // The menu is the parent because QMenu::addAction(QAction *) does not take ownership.
    QAction *item = makeMenuItem(menu, title, action, tag, key);
    menu->addAction(item);
    return item;
}

void setMenuItemAction(QAction *item, const char *action, int tag)
{
    item->setProperty(actionProperty, QString::fromLatin1(action));
    item->setProperty(tagProperty, tag);
}

void connectMenuItem(QAction *item, QObject *receiver, std::function<void()> handler)
{
    setMenuItemHandled(item);
    // With the receiver as context, the connection ends when the receiver is destroyed. Connecting
    // an item twice makes both handlers run.
    QObject::connect(item, &QAction::triggered, receiver, [handler = std::move(handler)] { handler(); });
}

void setMenuItemHandled(QAction *item)
{
    item->setProperty(handledProperty, true);
}

bool menuItemHasHandler(const QAction *item)
{
    return item && item->property(handledProperty).toBool();
}

QString menuItemAction(const QAction *item)
{
    return item ? item->property(actionProperty).toString() : QString();
}

int menuItemTag(const QAction *item)
{
    return item ? item->property(tagProperty).toInt() : 0;
}

void setMenuItemAlternate(QAction *item, bool alternate)
{
    item->setProperty(alternateProperty, alternate);
}

bool isMenuItemAlternate(const QAction *item)
{
    return item && item->property(alternateProperty).toBool();
}

QString plainMenuTitle(const QString &title)
{
    QString plain = title;
    return plain.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
