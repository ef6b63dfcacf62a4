/*
 * Builds the encoding menu into a menu that already has an item and checks the order, numbers and
 * separators of the result, then triggers an item to see that the callback receives it.
 */
#include "EncodingMenu.h"
#include "Shared/TextEncodings.h"

#include <QMenu>
#include <gtest/gtest.h>

TEST(EncodingMenu, ItemsCarryTheirNumbersAndSkipMissingConverters)
{
    QMenu menu;
    // Carries no number, so it would show up as a leading 0 in the list if it were not removed.
    menu.addAction("stale item");
    std::vector<int> chosen;
    buildEncodingMenu(&menu, [&](QAction *item) { chosen.push_back(item->data().toInt()); });

    const QList<QAction *> actions = menu.actions();
    int separators = 0;
    std::vector<int> numbers;
    for (QAction *action : actions) {
        if (action->isSeparator()) {
            ++separators;
            continue;
        }
        numbers.push_back(action->data().toInt());
        EXPECT_FALSE(action->text().isEmpty());
        EXPECT_TRUE(action->shortcut().isEmpty());
    }
    EXPECT_EQ(separators, 14);
    ASSERT_GE(numbers.size(), 3u);
    EXPECT_EQ(numbers[0], 0x840);
    EXPECT_EQ(numbers[1], 0x422);  // Mac Korean has no converter
    EXPECT_EQ(numbers.back(), 0x507);
    for (int absent : {3, 30, 0xA05})
        EXPECT_EQ(std::count(numbers.begin(), numbers.end(), absent), 0) << absent;
    for (int number : numbers)
        EXPECT_TRUE(TextEncodings::isAvailable(number)) << number;
    // Positions in actions count separators and those in numbers do not: actions[3] is numbers[2].
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(actions[3]->data().toInt(), TextEncodings::UTF8);

    actions[3]->trigger();
    EXPECT_EQ(chosen, std::vector<int>{TextEncodings::UTF8});

    // Building again replaces the items rather than adding to them.
    buildEncodingMenu(&menu, [](QAction *) {});
    // The first build's actions may be gone by now, so only the list's size is used.
    EXPECT_EQ(menu.actions().size(), actions.size());
}
