/*
 * Turns the table of encodings into menu items that all report to one callback.
 */
#include "EncodingMenu.h"

#include "Platform/Localization.h"
#include "Shared/TextEncodings.h"

void buildEncodingMenu(QMenu *menu, const std::function<void(QAction *item)> &action)
{
    menu->clear();
    for (const TextEncodings::MenuEntry &entry : TextEncodings::menuTable()) {
        if (entry.isSeparator()) {
            menu->addSeparator();
            continue;
        }
        if (!TextEncodings::isAvailable(entry.number))
            continue;
        QAction *item = menu->addAction(ZLocalized(entry.title));
        item->setData(entry.number);
        // The lambda keeps its own copy of action, so the caller's function object may go away
        // after this call.
        QObject::connect(item, &QAction::triggered, menu, [item, action] { action(item); });
    }
}
