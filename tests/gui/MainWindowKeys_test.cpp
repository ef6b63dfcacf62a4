// Space and Escape reach the movie view through the real X server (keys and
// clicks sent by xdotool) after a click on a table row or on a button: the
// buttons take no keyboard focus and the table passes these keys on.
#include "ControllerTestFixture.h"

#include "XDrivenWindow.h"
#include "support/GeneratedCard.h"

#include <QAbstractButton>

namespace {

using TestSupport::xdotool;

class MainWindowKeys : public ControllerTest {
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        windowId = TestSupport::showForXdotool(window);
    }
    void clickAt(const QPoint &global, int clicks)
    {
        xdotool({"windowraise", windowId});
        xdotool({"mousemove", "--sync", QString::number(global.x()), QString::number(global.y())});
        xdotool({"click", "--repeat", QString::number(clicks), "--delay", "60", "1"});
    }
    void clickOn(QWidget *widget) { clickAt(widget->mapToGlobal(widget->rect().center()), 1); }
    // Sent to this window, whichever window has the X server's focus.
    void key(const QString &name) { xdotool({"key", "--window", windowId, name}); }

    QString windowId;

    bool waitForRate(bool playing)
    {
        return waitFor([&] { return controller->movie() && (controller->movie()->rate() != 0) == playing; }, 30000);
    }
};

const TestSupport::CardFixture keysCardFixture("card-keys", {"--per-kind", "1", "--seconds", "20"});

QString keysCard()
{
    return keysCardFixture.path();
}

}

TEST_F(MainWindowKeys, SpaceAndEscapeWorkAfterADoubleClickOnARowAndAClickedButtonKeepsNoKeys)
{
    ASSERT_FALSE(keysCard().isEmpty());
    ASSERT_TRUE(controller->openFiles({keysCard()}));
    RecordingTableView *view = table();
    const QRect row = view->visualRect(view->recordingModel()->index(0));
    clickAt(view->viewport()->mapToGlobal(row.center()), 2);
    ASSERT_TRUE(waitForRate(true)) << "the row's recording plays";

    key("space");
    EXPECT_TRUE(waitForRate(false)) << "Space pauses";
    key("space");
    EXPECT_TRUE(waitForRate(true)) << "Space plays";
    key("Escape");
    EXPECT_TRUE(waitFor([&] { return controller->movie() == nullptr; })) << "Escape closes the movie";
    EXPECT_TRUE(window.isVisible());

    // One test only: two windows driven by the one pointer would meet.
    // A filter button with nothing playing: the click turns the filter off,
    // and Space does not click the button again.
    QAbstractButton *filter = window.dashcamArea()->fileTypeNButton();
    clickOn(filter);
    ASSERT_TRUE(waitFor([&] { return !controller->fileTypeFilter().mIsFileTypeN; }));
    EXPECT_NE(QApplication::focusWidget(), filter);
    // Space, then a second click: had Space clicked the button, the filter
    // would end off.
    key("space");
    clickOn(filter);
    ASSERT_TRUE(waitFor([&] { return controller->fileTypeFilter().mIsFileTypeN; }));
    settle();
    EXPECT_TRUE(controller->fileTypeFilter().mIsFileTypeN) << "Space left the filter alone";

    // The play button while a recording plays: Space still reaches the movie view.
    ASSERT_TRUE(controller->openFiles({keysCard()}));
    controller->displayPlaylist().setCurrentItemAtIndex(0);
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    ASSERT_TRUE(waitForRate(true));
    clickOn(window.playButton());
    ASSERT_TRUE(waitForRate(false)) << "the button pauses";
    key("space");
    EXPECT_TRUE(waitForRate(true)) << "Space plays";
    for (QAbstractButton *button : window.findChildren<QAbstractButton *>())
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->text().toStdString();
}
