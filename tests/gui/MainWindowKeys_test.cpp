// Space and Escape reach the movie view through the real X server (keys and
// clicks sent by xdotool) after a click on a table row or on a button: the
// buttons take no keyboard focus and the table passes these keys on.
#include "ControllerTestFixture.h"

#include "Interface/TRSlider.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "XDrivenWindow.h"
#include "support/GeneratedCard.h"
#include "support/SettingsWrites.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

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
    ASSERT_TRUE(waitFor([&] { return !controller->dashcamSession().kindFilter().mIsFileTypeN; }));
    EXPECT_NE(QApplication::focusWidget(), filter);
    // Space, then a second click: had Space clicked the button, the filter
    // would end off.
    key("space");
    clickOn(filter);
    ASSERT_TRUE(waitFor([&] { return controller->dashcamSession().kindFilter().mIsFileTypeN; }));
    settle();
    EXPECT_TRUE(controller->dashcamSession().kindFilter().mIsFileTypeN) << "Space left the filter alone";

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

    // The volume slider dragged across by the pointer: meanwhile the settings
    // file is written at most twice a second; a change not yet written when
    // the program quits is written then.
    UserDefaults &defaults = UserDefaults::standard();
    TestSupport::SettingsWrites writes(settings.path());
    TRSlider *slider = window.volumeSlider();
    const QPoint left = slider->mapToGlobal(QPoint(2, slider->height() / 2));
    const auto moveTo = [&](int x) {
        xdotool({"mousemove", "--sync", QString::number(x), QString::number(left.y())});
    };
    const float before = defaults.floatForKey(ZKey::Volume);
    moveTo(left.x());
    xdotool({"mousedown", "1"});
    QElapsedTimer dragging;
    dragging.start();
    for (int step = 1; step <= 20; ++step)
        moveTo(left.x() + (slider->width() - 4) * step / 20);
    xdotool({"mouseup", "1"});
    // The window takes the pointer's events once the test's loop runs again.
    EXPECT_TRUE(waitFor([&] { return defaults.floatForKey(ZKey::Volume) != before; })) << "the drag changed the volume";
    const double dragged = double(dragging.elapsed()) / 1000;
    EXPECT_LE(writes.count(), 1 + int(dragged / 0.5)) << "dragged for " << dragged << " s";

    defaults.setWriteDelay(std::chrono::hours(1));
    clickOn(slider);
    const double chosen = defaults.doubleForKey(ZKey::Volume);
    EXPECT_NE(TestSupport::settingsOnDisk(defaults.filePath()).value(ZKey::Volume).toDouble(), chosen);
    controller->applicationWillTerminate();
    defaults.setWriteDelay(UserDefaults::defaultWriteDelay);
    EXPECT_EQ(TestSupport::settingsOnDisk(defaults.filePath()).value(ZKey::Volume).toDouble(), chosen);
}
