// The menu bar and its validation, the window commands and the open alert.
#include "ControllerTestFixture.h"

#include "MenuItem.h"
#include "Shared/ZelvikSettingsKeys.h"

#include <QAction>
#include <QMenuBar>
#include <QTest>

namespace {

// Finds menu items by the action name and tag that menuItemAction() and menuItemTag() report, so
// the tests don't depend on where an item sits in the menus. items() gathers the matches, item()
// takes the first, and enabled() reads its state. open() puts one clip in the display playlist and
// opens it, which lets a test compare an item before, during and after a movie. The tests change a
// setting or the movie through the controller, or trigger an item, and then read the item's text,
// tick or enabled state back.
class MenusTest : public ControllerTest {
protected:
    // The items of the menu bar that send the action (with that tag, when given).
    QList<QAction *> items(const QString &action, std::optional<int> tag = std::nullopt) const
    {
        QList<QAction *> found;
        QList<QMenu *> menus;
        for (QAction *top : window.menuBar()->actions())
            if (top->menu())
                menus << top->menu();
        // The list grows while it is walked: submenus found here are appended and visited later,
        // so nesting of any depth is covered. An index is used because appending can move the
        // list's storage and break iterators.
        for (qsizetype i = 0; i < menus.size(); ++i)
            for (QAction *item : menus[i]->actions()) {
                if (item->menu())
                    menus << item->menu();
                // Without a tag every item of the action matches; *tag is read only after that
                // test.
                if (menuItemAction(item) == action && (!tag || menuItemTag(item) == *tag))
                    found << item;
            }
        return found;
    }
    // value(0) of an empty list is a null pointer, so callers must check the result. The default
    // tag is 0, not "any tag".
    QAction *item(const QString &action, int tag = 0) const { return items(action, tag).value(0); }
    bool enabled(const QString &action, int tag = 0) const
    {
        QAction *found = item(action, tag);
        // A missing item is recorded as a failure here; otherwise a row that expects a disabled
        // item would pass without there being one.
        EXPECT_TRUE(found) << action.toStdString() << " " << tag;
        return found && found->isEnabled();
    }
    void open(const QString &path)
    {
        setDisplayPlaylist({path});
        ASSERT_TRUE(controller->openCurrentPlaylistItem());
    }
};

}

TEST_F(MenusTest, ItemsFollowTheOpenMovie)
{
    // One row per item: its tag, then the enabled state expected before a movie is open and with
    // the square clip open.
    struct Case { const char *action; int tag; bool withoutMovie, withMovie; };
    const Case cases[] = {
        {"openFileAction", 0, true, true},
        {"seekAction", 10, false, true},
        {"seekAction", -30, false, true},
        {"seekAction", 1, false, true},
        {"saveCurrentImage", 0, false, true},
        {"saveCurrentImage", 1, false, true},
        {"copy", 0, false, true},
        {"fullScreenAction", 0, false, true},
        {"rangeRepeatAction", -1, false, true},
        {"reopenMovieAction", 0, false, true},
        {"aspectRatioAction", 3, false, true},
        // Square pixels: the encoded size is the display size.
        {"aspectRatioAction", 1, false, false},
        {"subtitleVisibleAction", 0, false, false},
        {"openURLAction", 0, false, false},
        {"playlistAction", 0, true, true},
        {"movieSizeAction", 1, false, true},
        {"fullScreenFillAction", -1, false, true},
        // The under-scan switch needs an under-scan in the settings.
        {"fullScreenUnderScanAction", 3, false, false},
    };
    // Called by hand for the first round only. After open() and closeMovie() the items must be up
    // to date without the test's help.
    controller->validateMenus();
    for (const Case &c : cases)
        EXPECT_EQ(enabled(c.action, c.tag), c.withoutMovie) << c.action << " " << c.tag << " without a movie";
    open(clip("square", 4));
    for (const Case &c : cases)
        EXPECT_EQ(enabled(c.action, c.tag), c.withMovie) << c.action << " " << c.tag << " with a movie";
    controller->closeMovie();
    EXPECT_FALSE(enabled("seekAction", 10));
}

TEST_F(MenusTest, TheEncodedSizeItemOfAnAnamorphicMovie)
{
    // PAL DV is 720x576, a shape of 1.25, while the stream is flagged 16:9, about 1.78. The pixels
    // are therefore not square, and the two sizes differ.
    const QString dv = TestSupport::ffmpegFixture(QStringLiteral("inf0_dv_083000_0001_key.avi"),
                                                  TestSupport::testSource("720x576", 25, 2) +
                                                      QStringList{"-c:v", "dvvideo", "-pix_fmt", "yuv420p",
                                                                  "-aspect", "16:9"});
    open(dv);
    // Checks the premise: with equal sizes the item would be disabled, as for the square clip
    // above.
    ASSERT_NE(controller->movie()->displaySize(), controller->movie()->encodedSize());
    EXPECT_TRUE(enabled("aspectRatioAction", 1));
}

TEST_F(MenusTest, AShortcutFiresOnlyWhileItsItemIsEnabled)
{
    // Qt matches a window's shortcuts only while that window is active.
    window.activateWindow();
    ASSERT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
    open(clip("keys", 6));
    ASSERT_TRUE(waitFor([&] { return controller->movie()->duration() > 0; }));
    QAction *end = item("seekAction", 100);
    ASSERT_TRUE(end && end->isEnabled());
    // The key goes to the window rather than to the QAction, so the shortcut's own route is
    // exercised.
    QTest::keyClick(&window, Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] { return controller->movie()->currentTime() > 3; }));
    controller->closeMovie();
    // Qt doesn't fire the shortcut of a disabled action, so checking the flag is enough.
    EXPECT_FALSE(end->isEnabled());
}

TEST_F(MenusTest, TheAlternateCaptureItemsOfferTheOppositeOfTheSetting)
{
    // The setter itself must retitle the tag 1 items. Both values are set in turn, so the test
    // doesn't rely on the setting's default.
    controller->setIncludeLetterBoxOnCapture(true);
    EXPECT_EQ(item("copy", 1)->text(), "Copy (Excluding Letter Box)");
    EXPECT_EQ(item("saveCurrentImage", 1)->text(), "Save Current Image (Excluding Letter Box)");
    controller->setIncludeLetterBoxOnCapture(false);
    EXPECT_EQ(item("copy", 1)->text(), "Copy (Including Letter Box)");
    EXPECT_EQ(item("saveCurrentImage", 1)->text(), "Save Current Image (Including Letter Box)");
}

TEST_F(MenusTest, SeekItemsShowTheirSteps)
{
    // Interval 0 serves tags 10 and -10 alike; tag 30 has another interval, which must keep its
    // 300 seconds.
    controller->setSeekInterval(7, 0);
    EXPECT_EQ(item("seekAction", -10)->text(), "Backward 7 sec.");
    EXPECT_EQ(item("seekAction", 10)->text(), "Forward 7 sec.");
    EXPECT_EQ(item("seekAction", 30)->text(), "Forward 300 sec.");
}

TEST_F(MenusTest, AlwaysOnTopIsTickedAndSaysSo)
{
    QAction *onTop = item("alwaysOnTopAction");
    ASSERT_TRUE(onTop);
    onTop->trigger();
    EXPECT_TRUE(controller->alwaysOnTopEnabled());
    EXPECT_TRUE(window.alwaysOnTop());
    EXPECT_TRUE(onTop->isChecked());
    EXPECT_EQ(messages.last(), "Keep on Top of All Other Windows");
    // Written while the option is on, so the next trigger still switches it off. The changed
    // wording shows with the third trigger.
    UserDefaults::standard().setObject(true, ZKey::AlwaysOnTopOnPlaying);
    onTop->trigger();
    EXPECT_FALSE(window.alwaysOnTop());
    EXPECT_EQ(messages.last(), "Don't keep on Top of All Other Windows");
    onTop->trigger();
    EXPECT_EQ(messages.last(), "Keep on Top of All Other Windows (Apply on Playing Only)");
    // Without a playing movie the window stays at the normal level.
    EXPECT_FALSE(window.alwaysOnTop());
}

TEST_F(MenusTest, FileNamesInMenuTitlesAreNoMarkupOrMnemonic)
{
    // A single & in a QAction's text marks a mnemonic, so it has to be doubled: "a&b" becomes
    // "a&&b". The icon text holds the name with the plain &.
    QAction *plain = makeMenuItem(&window, "a&b <i>c</i>.srt", "subtitleLanguageAction");
    EXPECT_EQ(plain->text(), "a&&b <i>c</i>.srt");
    EXPECT_EQ(plain->iconText(), "a&b <i>c</i>.srt");
}

TEST_F(MenusTest, TheViewDurationItemSwitchesTheRightTimeField)
{
    // Compared with the value found at the start, so the test holds for either default.
    const bool before = controller->viewDuration();
    item("viewDurationAction")->trigger();
    EXPECT_NE(controller->viewDuration(), before);
    EXPECT_EQ(UserDefaults::standard().boolForKey(ZKey::ViewDuration), !before);
}
