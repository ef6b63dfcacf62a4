// The full-screen play panel: when it shows and hides itself, the cursor it
// hides, its fades, its seek tool tip, its title and the controls the
// application controller wires to it. The desktop (pointer, key
// window, cursor) and the clock are the test's.
#include "ControllerTestFixture.h"

#include "Interface/HoverButton.h"
#include "Interface/PlayPanel.h"
#include "Interface/SeekSlider.h"
#include "Interface/TRSlider.h"
#include "Interface/TimeTextField.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"
#include "support/ManualClock.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <QWheelEvent>

namespace {

class FakeDesktop : public PlayPanelEnvironment {
public:
    QPoint pointerPosition() const override { return pointer; }
    bool isKeyWindow(const QWidget *window) const override { return window && window == key; }
    bool isCursorVisible() const override { return cursorVisible; }
    void hideCursorUntilMouseMoves() override { cursorVisible = false; }

    QPoint pointer;
    const QWidget *key = nullptr;
    bool cursorVisible = true;
};

class PlayPanelTest : public ::testing::Test {
public:
    void SetUp() override
    {
        movieWindow.setGeometry(40, 40, 800, 600);
        view = new ZMovieView(&movieWindow);
        view->setGeometry(0, 0, 800, 600);
        controlPanel.setGeometry(60, 60, 200, 200);
        panel.setMovieView(view);
        panel.setControlPanel(&controlPanel);
        panel.setFadeDuration(0);
        panel.move(200, 500);
        reset();
    }
    void TearDown() override { view->setMovie(nullptr); }

    // A movie open in the key movie window, the pointer in it away from the
    // panel, the panel and the control panel hidden.
    void reset()
    {
        view->setMovie(&movie);
        desktop.key = &movieWindow;
        desktop.pointer = QPoint(600, 200);
        desktop.cursorVisible = true;
        controlPanel.hide();
        panel.orderOut();
    }

    void showPanelNow()
    {
        panel.showPanel();
        ASSERT_TRUE(panel.isVisible());
    }

    TestSupport::ManualClock clock;
    FakeDesktop desktop;
    ZMovie movie;
    QWidget movieWindow;
    ZMovieView *view = nullptr;
    QWidget controlPanel{nullptr, Qt::Tool | Qt::FramelessWindowHint};
    PlayPanel panel{clock, desktop};
};

}

TEST_F(PlayPanelTest, ShowsOnlyForAMovieInTheKeyWindowUnderThePointer)
{
    struct Case {
        const char *what;
        std::function<void(PlayPanelTest &)> change;
    };
    const std::vector<Case> refusals = {
        {"no movie", [](PlayPanelTest &t) { t.view->setMovie(nullptr); }},
        {"movie window not key", [](PlayPanelTest &t) { t.desktop.key = nullptr; }},
        {"pointer outside the movie window", [](PlayPanelTest &t) { t.desktop.pointer = QPoint(900, 700); }},
        {"pointer over the visible control panel",
         [](PlayPanelTest &t) {
             t.controlPanel.show();
             t.desktop.pointer = QPoint(100, 100);
         }},
    };
    for (const Case &refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        reset();
        clock.advance(0.5);
        const std::optional<double> before = panel.lastShowTime();
        refusal.change(*this);
        panel.showPanel();
        EXPECT_FALSE(panel.isVisible());
        EXPECT_EQ(panel.lastShowTime(), before);
        // Shown before: the show time is not refreshed.
        reset();
        showPanelNow();
        const std::optional<double> shownAt = panel.lastShowTime();
        clock.advance(0.5);
        refusal.change(*this);
        panel.showPanel();
        EXPECT_EQ(panel.lastShowTime(), shownAt);
    }
    // The visible control panel elsewhere does not keep the panel down.
    reset();
    controlPanel.show();
    panel.showPanel();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.lastShowTime(), clock.nowSeconds());
    controlPanel.hide();
}

TEST_F(PlayPanelTest, HidesItselfOnceThePointerRestedForMoreThanASecond)
{
    showPanelNow();
    clock.advance(0.9);
    panel.autoHidePanel();
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(desktop.cursorVisible);
    clock.advance(0.2);
    panel.autoHidePanel();
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(panel.lastShowTime());
    // The pointer was in the movie window: the cursor went with the panel.
    EXPECT_FALSE(desktop.cursorVisible);
}

TEST_F(PlayPanelTest, StaysUpWhileThePointerRestsOnItOrItIsDragged)
{
    showPanelNow();
    desktop.pointer = panel.frameGeometry().center();
    for (int second = 0; second < 30; ++second) {
        clock.advance(1);
        panel.autoHidePanel();
    }
    EXPECT_TRUE(panel.isVisible());
    EXPECT_TRUE(desktop.cursorVisible);

    // Pressed on its background, off the pointer's rest: a drag under way.
    QTest::mousePress(&panel, Qt::LeftButton, {}, QPoint(4, 40));
    desktop.pointer = QPoint(600, 200);
    panel.autoHidePanel();
    EXPECT_TRUE(panel.isMovingByDragging());
    EXPECT_TRUE(panel.isVisible());
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, QPoint(4, 40));
    panel.autoHidePanel();
    EXPECT_FALSE(panel.isVisible());
}

TEST_F(PlayPanelTest, HiddenItHidesTheCursorOnlyOverTheKeyMovieWindow)
{
    struct Case {
        const char *what;
        std::function<void(PlayPanelTest &)> change;
        bool hides;
    };
    const std::vector<Case> cases = {
        {"pointer in the key movie window", [](PlayPanelTest &) {}, true},
        {"control panel visible", [](PlayPanelTest &t) { t.controlPanel.show(); }, false},
        {"movie window not key", [](PlayPanelTest &t) { t.desktop.key = nullptr; }, false},
        {"pointer outside", [](PlayPanelTest &t) { t.desktop.pointer = QPoint(900, 700); }, false},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.what);
        reset();
        test.change(*this);
        panel.autoHidePanel();
        EXPECT_EQ(desktop.cursorVisible, !test.hides);
        EXPECT_FALSE(panel.isVisible());
    }
}

TEST_F(PlayPanelTest, NotKeyOrNeverAskedToShowKeepsItUp)
{
    // Ordered front by hand, never asked to show: the timer leaves it.
    panel.orderFront();
    clock.advance(5);
    panel.autoHidePanel();
    EXPECT_TRUE(panel.isVisible());
    reset();
    showPanelNow();
    clock.advance(5);
    desktop.key = nullptr;
    panel.autoHidePanel();
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(PlayPanelTest, FadesTakeHalfASecondEach)
{
    panel.setFadeDuration(PlayPanel::fadeSeconds);
    QElapsedTimer elapsed;
    elapsed.start();
    panel.orderFrontWithFadeIn();
    EXPECT_GE(elapsed.elapsed(), 450);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_DOUBLE_EQ(panel.windowOpacity(), 1.0);
    elapsed.restart();
    panel.orderOutWithFadeOut();
    EXPECT_GE(elapsed.elapsed(), 450);
    EXPECT_FALSE(panel.isVisible());
    // A hidden panel does not fade.
    elapsed.restart();
    panel.orderOutWithFadeOut();
    EXPECT_LT(elapsed.elapsed(), 450);
}

TEST_F(PlayPanelTest, TitleIsTheMovieFileName)
{
    panel.setMovieURL(QUrl::fromLocalFile("/card/DCIM/inf0_20261216_083000_0001.avi"));
    EXPECT_EQ(panel.titleTextField()->text(), "inf0_20261216_083000_0001.avi");
    EXPECT_EQ(panel.windowTitle(), "inf0_20261216_083000_0001.avi");
    panel.setMovieURL(QUrl());
    EXPECT_EQ(panel.titleTextField()->text(), "");
}

TEST_F(PlayPanelTest, NeverTakesTheKeyboard)
{
    EXPECT_TRUE(panel.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(panel.testAttribute(Qt::WA_ShowWithoutActivating));
    for (QWidget *child : panel.findChildren<QWidget *>())
        EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << qPrintable(child->objectName());
}

// Keeps the keyboard focus of the shared X server while it runs.
TEST(PlayPanelFocus, KeysStayWithTheMovieWindow)
{
    QWidget movieWindow;
    movieWindow.setGeometry(40, 40, 640, 400);
    auto *view = new ZMovieView(&movieWindow);
    view->setGeometry(0, 0, 640, 400);
    movieWindow.show();
    movieWindow.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&movieWindow));
    PlayPanel panel;
    panel.setMovieView(view);
    panel.move(100, 300);
    panel.orderFront();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::mouseClick(panel.playButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &movieWindow);
    EXPECT_FALSE(panel.isActiveWindow());

    // The seek bar shows the time under the pointer though the panel is not
    // key; ordered out, the tool tip goes with the panel.
    SeekSlider *slider = panel.seekSlider();
    slider->setDuration(100);
    panel.mouseMoved(slider->mapTo(&panel, QPointF(slider->width() / 2.0, slider->height() / 2.0)));
    EXPECT_GE(slider->mouseTime(), 40);
    EXPECT_TRUE(slider->toolTipPanel()->isVisible());
    panel.orderOut();
    EXPECT_FALSE(slider->toolTipPanel()->isVisible());
    EXPECT_FALSE(panel.isVisible());
}

class PlayPanelControllerTest : public ControllerTest {};

TEST_F(PlayPanelControllerTest, ControlsAndTitleFollowTheController)
{
    PlayPanel *panel = controller->playPanel();
    ASSERT_NE(panel, nullptr);
    const QString path = clip("playpanel", 3);
    setDisplayPlaylist({path});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    EXPECT_EQ(panel->titleTextField()->text(), QFileInfo(path).fileName());
    EXPECT_FLOAT_EQ(panel->seekSlider()->duration(), controller->movie()->duration());
    EXPECT_EQ(panel->rTimeTextField()->text(), window.rTimeTextField()->text());
    // Its right time field switches both between the remaining time and the duration.
    const QString remaining = window.rTimeTextField()->text();
    QTest::mouseClick(panel->rTimeTextField(), Qt::LeftButton);
    EXPECT_NE(window.rTimeTextField()->text(), remaining);
    EXPECT_EQ(panel->rTimeTextField()->text(), window.rTimeTextField()->text());
    QTest::mouseClick(panel->rTimeTextField(), Qt::LeftButton);
    EXPECT_EQ(panel->rTimeTextField()->text(), window.rTimeTextField()->text());

    // The panel's volume slider and the wheel over it set the volume.
    UserDefaults::standard().setObject(false, ZKey::UpdateSystemVolume);
    panel->volumeSlider()->setValue(AppController::volumeSliderPosition(2.0f));
    EXPECT_FLOAT_EQ(controller->movie()->volume(), 2.0f);
    EXPECT_EQ(window.volumeSlider()->value(), AppController::volumeSliderPosition(2.0f));
    QWheelEvent wheel(QPointF(10, 10), panel->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(panel, &wheel);
    EXPECT_LT(controller->movie()->volume(), 2.0f);
    EXPECT_EQ(panel->volumeSlider()->value(), AppController::volumeSliderPosition(controller->movie()->volume()));

    // The play button pauses and plays, showing the state.
    ASSERT_TRUE(waitFor([&] { return controller->movie()->rate() != 0; }));
    panel->playButton()->click();
    EXPECT_TRUE(waitFor([&] { return controller->movie()->rate() == 0; }));
    EXPECT_TRUE(waitFor([&] { return panel->playButton()->imageName() == "play_btn"; }));
    panel->playButton()->click();
    EXPECT_TRUE(waitFor([&] { return controller->movie()->rate() != 0; }));
    EXPECT_TRUE(waitFor([&] { return panel->playButton()->imageName() == "pause_btn"; }));

    // Opening the preferences fades a shown panel out; resigning hides it.
    panel->setFadeDuration(0);
    panel->orderFront();
    controller->preferencePanelAction();
    EXPECT_FALSE(panel->isVisible());
    panel->orderFront();
    controller->applicationWillResignActive();
    EXPECT_FALSE(panel->isVisible());

    controller->closeMovie();
    EXPECT_EQ(panel->titleTextField()->text(), "");
    EXPECT_FLOAT_EQ(panel->seekSlider()->duration(), 0);
}
