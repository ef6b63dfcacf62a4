// The screen modes of the controller with a playing clip: full screen holds
// the movie view in the full window and gives it back at its place, the
// desktop background and the full screen entered from it share one
// full-screen controller, the fill and under-scan commands tell what they
// chose, a transition holds the timers back, the fader puts its windows up
// once, the play panel's seam, and the main window closing while the
// navigation plays a movie full size.
#include "ControllerTestFixture.h"

#include "Interface/FullNavView.h"
#include "Interface/FullScreenPlayPanel.h"
#include "Interface/FullScreener.h"
#include "Interface/FullWindow.h"
#include "Interface/PlayPanel.h"
#include "Interface/PlayPanelPlacement.h"
#include "Interface/ScreenFader.h"
#include "Interface/ScreenTransition.h"
#include "Interface/WindowLevel.h"
#include "Movie/ZMovie.h"
#include "Platform/TimerScheduler.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ImageLayer.h"
#include "View/ZMovieView.h"
#include "View/ZMovieViewLayer.h"
#include "View/ZMovieViewSurface.h"
#include "support/NavigationFolder.h"
#include "support/XKeys.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

namespace {

// Logs the calls that reach a play panel as text, arguments included, so a test can ask whether a
// call came and with what values.
struct FakePlayPanel : FullScreenPlayPanel {
    void showPanel() override { calls << "showPanel"; }
    // The fixed corner at (100, 100) makes a change of coordinates visible: the screen point (110,
    // 120) has to arrive in mouseMoved as (10, 20).
    QRect frameGeometry() const override { return QRect(100, 100, 200, 50); }
    void mouseMoved(const QPoint &point) override { calls << QString("mouseMoved %1 %2").arg(point.x()).arg(point.y()); }
    void autoHidePanel() override { calls << "autoHidePanel"; }
    // Stays false even after showPanel, so callers get no sign from here that the panel is up.
    bool isVisible() const override { return false; }
    void orderOut() override { calls << "orderOut"; }
    void setMovieURL(const QUrl &url) override { calls << "setMovieURL " + url.fileName(); }

    // In order of arrival. It grows until a test clears it, so a check that a call did not come
    // needs a clear first.
    QStringList calls;
};

class ScreenModesTest : public ControllerTest {
protected:
    // The base class has to run first, since its set-up provides the window whose movie view is
    // connected here. The effect is set to 0 for the whole class; a test that wants a fade
    // overwrites it afterwards, before it enters a mode.
    void SetUp() override
    {
        ControllerTest::SetUp();
        UserDefaults::standard().setObject(0, ZKey::FullScreenEffect);
        QObject::connect(window.movieView(), &ZMovieView::frameSwapped, [this] { ++framesDrawn; });
    }
    // Returns once the clip is really playing, because opening it does not yet mean a rate other
    // than 0. The ASSERT macros need a void function, and a failure in one leaves this helper but
    // not the test that called it.
    void openClip()
    {
        setDisplayPlaylist({clip("screen", 20)});
        ASSERT_TRUE(controller->openCurrentPlaylistItem());
        ASSERT_TRUE(waitFor([&] { return controller->movie()->rate() != 0; }));
    }
    // The picture is drawn again where the view now is.
    bool drawsAgain()
    {
        // The counter runs on from the start of the test, so the wait compares with a snapshot. It
        // asks for at least three new frames: from 40 it succeeds at 43, and one or two late
        // frames are not enough.
        const int before = framesDrawn;
        return waitFor([&] { return framesDrawn > before + 2; });
    }
    // Keys as the X server delivers them to the window (xdotool).
    static void key(const QWidget *to, const QString &keys)
    {
        // The keys go to an X window id, so the target should already be active; the tests wait
        // for that before they type. Like openClip, this is void because of the ASSERT, and a
        // failure does not stop the caller.
        ASSERT_TRUE(TestSupport::typeXKeys(QString::number(to->winId()), keys)) << keys.toStdString();
    }
    ZMovieView *view() const { return window.movieView(); }
    FullWindow *fullWindow() const
    {
        // Null outside the screen modes. The window is reached through the full-screen controller,
        // so a pointer kept from here must not be used once the mode has ended; ask again after
        // the next begin.
        return controller->fullScreener() ? &controller->fullScreener()->fullWindow() : nullptr;
    }

    int framesDrawn = 0;
};

}

// The first four calls need a movie, and one look at the controller afterwards covers them
// together. The navigation is different, as it can begin with no movie open, so its setting has to
// be switched off here for the call to do nothing.
TEST_F(ScreenModesTest, BeginsWithoutAMovieDoNothing)
{
    controller->beginFullScreen();
    controller->beginDesktopBackground();
    controller->fullScreenAction();
    controller->desktopBackgroundAction();
    EXPECT_EQ(controller->fullScreener(), nullptr);
    UserDefaults::standard().setObject(false, ZKey::FullNavUse);
    controller->beginFullNavigation();
    EXPECT_EQ(controller->fullScreener(), nullptr) << "the navigation needs \"FullNavUse\"";
    EXPECT_EQ(view()->window(), &window);
}

// fullScreenAction is a toggle: the first call moves the one movie view into the full window, the
// second ends the mode and moves it back. Frames are awaited after both moves, because a view with
// the right parent and geometry could still have stopped drawing.
TEST_F(ScreenModesTest, FullScreenHoldsTheMovieViewAndTheEndPutsItBack)
{
    openClip();
    controller->fullScreenAction();
    ASSERT_TRUE(controller->isFullScreen());
    EXPECT_FALSE(controller->isDesktopBackground());
    EXPECT_FALSE(controller->isFullNavigation());
    FullWindow *full = fullWindow();
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(view()->window(), full);
    EXPECT_TRUE(full->isFullScreen());
    // The window manager sizes the window in its own time, hence the wait. Sizes are compared with
    // the screen rather than rectangles, because a widget's rect() starts at (0, 0) while a
    // screen's geometry may start elsewhere.
    EXPECT_TRUE(waitFor([&] { return view()->geometry() == full->rect() && full->rect().size() ==
                                                                                full->screen()->geometry().size(); }))
        << "the view fills the screen";
    EXPECT_TRUE(drawsAgain()) << "the picture draws in the full window";

    controller->fullScreenAction();
    EXPECT_FALSE(controller->isFullScreen());
    EXPECT_EQ(controller->fullScreener(), nullptr);
    EXPECT_EQ(view()->window(), &window);
    EXPECT_EQ(view()->geometry(), MainWindowLayout::movieViewFrame);
    EXPECT_TRUE(view()->isVisible());
    EXPECT_TRUE(drawsAgain()) << "the picture draws back in the main window";
}

// Walks from the desktop to full screen, back to the desktop and then to the main window. The
// screener pointer taken at the first step is compared at the next two, which shows that one
// object lives through the changes and its window merely switches stacking level.
TEST_F(ScreenModesTest, FullScreenFromTheDesktopBackgroundEndsThere)
{
    openClip();
    controller->desktopBackgroundAction();
    ASSERT_TRUE(controller->isDesktopBackground());
    EXPECT_FALSE(controller->isFullScreen());
    FullScreener *screener = controller->fullScreener();
    ASSERT_NE(screener, nullptr);
    EXPECT_EQ(view()->window(), &screener->fullWindow());
    EXPECT_EQ(WindowLevel::stacking(&screener->fullWindow()), WindowLevel::Stacking::Desktop);
    EXPECT_TRUE(drawsAgain()) << "the picture draws on the desktop";

    controller->fullScreenAction();
    EXPECT_TRUE(controller->isFullScreen());
    EXPECT_FALSE(controller->isDesktopBackground());
    EXPECT_EQ(controller->fullScreener(), screener) << "the same controller serves both";
    EXPECT_EQ(WindowLevel::stacking(&screener->fullWindow()), WindowLevel::Stacking::Normal);

    // The same call that leads to the main window in the test before leads to the desktop here,
    // since full screen was entered from there. It takes desktopBackgroundAction to end the whole
    // thing.
    controller->fullScreenAction();
    EXPECT_TRUE(controller->isDesktopBackground());
    EXPECT_EQ(controller->fullScreener(), screener);
    EXPECT_EQ(view()->window(), &screener->fullWindow());

    controller->desktopBackgroundAction();
    EXPECT_EQ(controller->fullScreener(), nullptr);
    EXPECT_EQ(view()->window(), &window);
    EXPECT_EQ(view()->geometry(), MainWindowLayout::movieViewFrame);
}

TEST_F(ScreenModesTest, FullScreenNavigationFromTheDesktopBackgroundGivesTheMainWindowItsLogo)
{
    // The navigation command (Ctrl+Alt+F, the remote's held menu button)
    // closes the movie; the desktop then has nothing to show.
    for (const bool navigationInUse : {false, true}) {
        // Both passes share one controller and window, so the checks at the end of the first also
        // establish the starting state of the second. The clip is opened anew each time because
        // the navigation command closes the movie.
        SCOPED_TRACE(navigationInUse);
        UserDefaults::standard().setObject(navigationInUse, ZKey::FullNavUse);
        openClip();
        controller->desktopBackgroundAction();
        ASSERT_TRUE(controller->isDesktopBackground());
        controller->fullNavigationAction();
        EXPECT_EQ(controller->movie(), nullptr);
        EXPECT_FALSE(controller->isDesktopBackground());
        EXPECT_EQ(controller->isFullNavigation(), navigationInUse);
        // With the setting on, the command has entered the navigation and a second one must leave
        // it. With it off, the desktop has already ended, and a further call would not belong to
        // the case. Either way both passes arrive at the same final checks.
        if (navigationInUse)
            controller->fullNavigationAction();
        EXPECT_EQ(controller->fullScreener(), nullptr);
        EXPECT_EQ(view()->window(), &window);
        EXPECT_EQ(view()->geometry(), MainWindowLayout::movieViewFrame);
        EXPECT_FALSE(view()->rootLayer()->icon()->isHidden()) << "the logo shows";
    }
}

// An argument of -1 steps on and wraps round, 0 to 1 to 2 to 0, while 1 is then given from 0 and
// leaves the fill at 1. The messages are compared as a complete list, so a command that told twice
// or not at all would fail.
TEST_F(ScreenModesTest, FillCommandsStepAndTell)
{
    openClip();
    view()->setFullScreenFill(0);
    messages.clear();
    controller->fullScreenFillAction(-1);
    EXPECT_EQ(view()->fullScreenFill(), 1);
    controller->fullScreenFillAction(-1);
    EXPECT_EQ(view()->fullScreenFill(), 2);
    controller->fullScreenFillAction(-1);
    EXPECT_EQ(view()->fullScreenFill(), 0);
    controller->fullScreenFillAction(1);
    EXPECT_EQ(view()->fullScreenFill(), 1);
    EXPECT_EQ(messages, QStringList({"Full Screen Fill: Fill Screen (Crop)", "Full Screen Fill: Stretch to Screen",
                                     "Full Screen Fill: Fit to Screen", "Full Screen Fill: Fill Screen (Crop)"}));
}

// The flag selects between the two outcomes: false applies the percentage from the settings, true
// sets it to 0. Exact comparison of the floats is sound because 2.5 and 0 have exact binary forms.
TEST_F(ScreenModesTest, UnderScanMessages)
{
    openClip();
    UserDefaults::standard().setObject(2.5, ZKey::FullScreenUnderScan);
    messages.clear();
    controller->fullScreenUnderScanAction(false);
    EXPECT_EQ(view()->fullScreenUnderScan(), 2.5f);
    controller->fullScreenUnderScanAction(true);
    EXPECT_EQ(view()->fullScreenUnderScan(), 0.0f);
    EXPECT_EQ(messages, QStringList({"Full Screen Under Scan 2.5 %", "Full Screen Under Scan Never"}));
}

TEST_F(ScreenModesTest, TimersWaitForTheFadeToEnd)
{
    UserDefaults::standard().setObject(1, ZKey::FullScreenEffect);
    openClip();
    bool fired = false;
    bool firedInTransition = false;
    // Declared after the two flags its callback writes, so it is destroyed before them.
    ScheduledTimer timer(TimerScheduler::main());
    timer.start(0.05, [&] {
        fired = true;
        // Recorded at the moment of firing, because by the time the test looks, the transition is
        // over whether or not the timer waited for it.
        firedInTransition = ScreenTransition::isRunning();
    });
    controller->fullScreenAction();
    ASSERT_TRUE(controller->isFullScreen());
    // Read straight after the action returns, with no wait between. A timer of 50 ms that ran on
    // during the fades would already have set the flag.
    EXPECT_FALSE(fired) << "held back through the fades";
    ASSERT_TRUE(waitFor([&] { return fired; }));
    EXPECT_FALSE(firedInTransition);
    EXPECT_TRUE(waitFor([&] { return controller->movie()->rate() != 0; })) << "the fade gave the movie its rate back";
    controller->fullScreenAction();
    EXPECT_EQ(view()->window(), &window);
}

// Follows one fader through its states: a fade in with nothing faded out does nothing, a repeated
// fade out keeps the same window, and a fade in removes it so that the next fade out can put one
// up again.
TEST(ScreenFader, PutsItsWindowsUpOnce)
{
    ScreenFader fader(QGuiApplication::primaryScreen());
    fader.fadeIn(0);
    EXPECT_TRUE(fader.fadeWindows().empty()) << "no fade in before a fade out";
    fader.fadeOut(0);
    // Has to be an ASSERT, since front() on an empty vector is undefined.
    ASSERT_EQ(fader.fadeWindows().size(), 1u);
    const QWidget *black = fader.fadeWindows().front().get();
    EXPECT_TRUE(black->isVisible());
    EXPECT_EQ(black->windowOpacity(), 1.0) << "a fade of 0 blacks the screen at once";
    EXPECT_EQ(black->geometry(), QGuiApplication::primaryScreen()->geometry());
    fader.fadeOut(0);
    ASSERT_EQ(fader.fadeWindows().size(), 1u) << "a second fade out adds none";
    EXPECT_EQ(fader.fadeWindows().front().get(), black);
    fader.fadeIn(0.05);
    // Checked without a wait, so fadeIn must have run its 0.05 s to the end and dropped the
    // windows before it returned. The pointer kept in black is no longer valid from here.
    EXPECT_TRUE(fader.fadeWindows().empty());
    fader.fadeOut(0.05);
    EXPECT_EQ(fader.fadeWindows().size(), 1u) << "faded back in, it fades out again";
}

// Checks what the controller and the full window tell a play panel: the movie's name on entry,
// pointer moves, the hiding after a pause and the removal at the end. The panel is a local that
// the controller goes on calling, so both modes are ended before the test returns.
TEST_F(ScreenModesTest, ThePlayPanelSeam)
{
    FakePlayPanel panel;
    controller->setFullScreenPlayPanel(&panel);
    openClip();
    controller->beginFullScreen();
    FullWindow *full = fullWindow();
    ASSERT_NE(full, nullptr);
    EXPECT_TRUE(panel.calls.contains("setMovieURL " + controller->movie()->url().fileName()));
    // A move without a button over the picture reaches the full window.
    QWindow *surface = nullptr;
    // The picture has a native window of its own, which would receive a real pointer move, so the
    // move is sent there and not to the full window. It is found by type among the application's
    // windows.
    for (QWindow *window : QGuiApplication::allWindows()) {
        if (dynamic_cast<ZMovieViewSurface *>(window))
            surface = window;
    }
    ASSERT_NE(surface, nullptr);
    // The point is built in screen coordinates and then mapped into the surface. With the full
    // window at the screen's origin it is (110, 120), which less the panel's corner (100, 100)
    // gives the 10 20 expected below.
    QTest::mouseMove(surface, surface->mapFromGlobal(full->frameGeometry().topLeft() + QPoint(110, 120)));
    EXPECT_TRUE(panel.calls.contains("showPanel"));
    EXPECT_TRUE(panel.calls.contains("mouseMoved 10 20")) << panel.calls.join(", ").toStdString();
    EXPECT_TRUE(waitFor([&] { return panel.calls.contains("autoHidePanel"); }, 5000)) << "the activity timer";
    controller->endFullScreen();
    EXPECT_TRUE(panel.calls.contains("orderOut"));
    // The first half has logged showPanel already; without the clear, the check over the desktop
    // would find that old entry.
    panel.calls.clear();
    full = nullptr;
    controller->beginDesktopBackground();
    ASSERT_NE(fullWindow(), nullptr);
    fullWindow()->mouseMoved(fullWindow()->frameGeometry().topLeft() + QPoint(110, 120));
    EXPECT_FALSE(panel.calls.contains("showPanel")) << "no panel over the desktop background";
    controller->endDesktopBackground();
}

TEST_F(ScreenModesTest, ClosingTheMainWindowWhileTheNavigationPlaysFullSizeEndsTheNavigation)
{
    UserDefaults::standard().setObject(2, ZKey::FullScreenEffect);
    QTemporaryDir folder;
    ASSERT_TRUE(QFile::copy(TestSupport::NavigationFolder::clipPath(), folder.filePath("movie.avi")));
    UserDefaults::standard().setObject(true, ZKey::FullNavUse);
    UserDefaults::standard().setObject(folder.path(), ZKey::FullNavPath);
    controller->beginFullNavigation();
    ASSERT_TRUE(controller->isFullNavigation());
    FullWindow *full = fullWindow();
    // The folder is listed in the background. Opening the current entry has to wait until one
    // level is there and its listing has ended.
    ASSERT_TRUE(waitFor([&] { return full->navView()->levelCount() == 1 && !full->navView()->isListing(); }));
    controller->fullScreener()->openCurrent();
    ASSERT_TRUE(waitFor([&] { return controller->movie() != nullptr; }));
    ASSERT_TRUE(controller->isFullScreen()) << "a movie playing full size in the navigation";
    EXPECT_EQ(view()->window(), full);

    // Closed while the movie view sits in the other window. The checks follow without a wait, so
    // the close itself must end the movie and the navigation and bring the view home before it
    // returns.
    window.close();
    EXPECT_FALSE(controller->isFullNavigation());
    EXPECT_EQ(controller->fullScreener(), nullptr);
    EXPECT_EQ(controller->movie(), nullptr);
    EXPECT_EQ(view()->window(), &window);
    EXPECT_EQ(view()->geometry(), MainWindowLayout::movieViewFrame);
}

// Types real keys through the X server, so focus matters as much as the commands do. Before a key
// goes to a window that has just taken over, the test waits for it to become active. The fill
// starts at 0 so that the step at the desktop gives 1 and the one in full screen gives 2.
TEST_F(ScreenModesTest, MenuKeysReachTheirItemsAtTheDesktopAndInFullScreen)
{
    window.activateWindow();
    ASSERT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
    openClip();
    view()->setFullScreenFill(0);

    key(&window, "ctrl+shift+b");
    ASSERT_TRUE(waitFor([&] { return controller->isDesktopBackground(); }));
    // The desktop's window never takes the keys: they stay with the main
    // window, whose menu bar serves them.
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &window; }))
        << "active: " << qPrintable(QApplication::activeWindow() ? QApplication::activeWindow()->objectName() : "none");
    key(&window, "ctrl+shift+f");
    EXPECT_TRUE(waitFor([&] { return view()->fullScreenFill() == 1; })) << "the fill steps at the desktop";
    // Paused, only the seek moves the time.
    ASSERT_TRUE(pauseAndWait());
    const float before = currentTime();
    key(&window, "ctrl+Right");
    // A seek lands on a picture near its 5 s step, a little either side.
    EXPECT_TRUE(waitFor([&] { return currentTime() > before + 2.5f; })) << "a seek at the desktop";

    key(&window, "ctrl+f");
    ASSERT_TRUE(waitFor([&] { return controller->isFullScreen(); })) << "full screen from the desktop";
    FullWindow *full = fullWindow();
    ASSERT_NE(full, nullptr);
    ASSERT_TRUE(waitFor([&] { return full->isActiveWindow(); }));
    key(full, "ctrl+shift+f");
    EXPECT_TRUE(waitFor([&] { return view()->fullScreenFill() == 2; })) << "the fill steps in full screen";
    // The movie is still paused, and the forward seek has left it more than 2.5 s in, so there is
    // room for the step back to show.
    const float later = currentTime();
    key(full, "ctrl+Left");
    EXPECT_TRUE(waitFor([&] { return currentTime() < later - 2.5f; })) << "a seek in full screen";
    key(full, "ctrl+f");
    ASSERT_TRUE(waitFor([&] { return controller->isDesktopBackground(); })) << "back to the desktop";
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &window; }));

    // The movie view's own keys reach it through the main window.
    key(&window, "Return");
    ASSERT_TRUE(waitFor([&] { return controller->isFullScreen(); })) << "Return at the desktop";
    key(fullWindow(), "Escape");
    ASSERT_TRUE(waitFor([&] { return controller->isDesktopBackground(); }));
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &window; }));

    key(&window, "ctrl+shift+b");
    ASSERT_TRUE(waitFor([&] { return controller->fullScreener() == nullptr; })) << "the second key ends the desktop";
    EXPECT_EQ(view()->window(), &window);
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &window; }));

    key(&window, "ctrl+f");
    ASSERT_TRUE(waitFor([&] { return controller->isFullScreen(); }));
    full = fullWindow();
    ASSERT_TRUE(waitFor([&] { return full && full->isActiveWindow(); }));
    // Close has nothing to close in full screen; the keys after it still end it.
    key(full, "ctrl+w ctrl+f");
    EXPECT_TRUE(waitFor([&] { return controller->fullScreener() == nullptr; })) << "the key ends full screen";
    // Shows that ctrl+w, typed just before ctrl+f, left the movie open.
    EXPECT_NE(controller->movie(), nullptr);
    EXPECT_TRUE(waitFor([&] { return QApplication::activeWindow() == &window; }));
}

TEST_F(ScreenModesTest, TheFullWindowIsTitledAfterTheMovieItShows)
{
    // The first clip is short so that it ends by itself during the test; the second is long enough
    // to stay open while the titles are compared.
    const QString first = clip("first", 1.5);
    const QString second = clip("second", 20);
    setDisplayPlaylist({first, second});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    controller->beginFullScreen();
    ASSERT_TRUE(controller->isFullScreen());
    FullWindow *full = fullWindow();
    EXPECT_EQ(full->windowTitle(), QFileInfo(first).fileName());
    // The recording ends and the next item opens in full screen.
    ASSERT_TRUE(waitFor([&] { return openedPath() == second; }));
    EXPECT_TRUE(controller->isFullScreen());
    // The change of item keeps the same window and gives it a new title, so the pointer taken at
    // the start stays usable until endFullScreen.
    EXPECT_EQ(fullWindow(), full);
    EXPECT_EQ(full->windowTitle(), QFileInfo(second).fileName());
    EXPECT_EQ(controller->playPanel()->titleTextField()->text(), QFileInfo(second).fileName());
    controller->prevNextMovieAction(-1);
    ASSERT_TRUE(waitFor([&] { return openedPath() == first; }));
    EXPECT_EQ(full->windowTitle(), QFileInfo(first).fileName());
    controller->endFullScreen();
}

TEST_F(ScreenModesTest, ThePlayPanelComesUpCentredLowOnTheFullWindowsScreen)
{
    openClip();
    controller->beginFullScreen();
    FullWindow *full = fullWindow();
    ASSERT_NE(full, nullptr);
    PlayPanel *panel = controller->playPanel();
    panel->orderFront();
    // The frame is read after the panel is exposed, since the window manager may still place it
    // until then.
    ASSERT_TRUE(waitFor([&] { return panel->isVisible() && panel->windowHandle()->isExposed(); }));
    const QRect screen = full->screen()->geometry();
    const QRect frame = panel->frameGeometry();
    EXPECT_EQ(frame, PlayPanelPlacement::frameOnScreen(screen, panel->size()));
    // One pixel of slack covers the rounding when odd and even widths are halved. On a screen 1080
    // high starting at 0, the next check wants the panel's top below 810.
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1) << "centred across";
    EXPECT_GT(frame.top(), screen.top() + screen.height() * 3 / 4) << "low on the screen";
    EXPECT_LT(frame.bottom(), screen.bottom());
    panel->orderOut();
    controller->endFullScreen();
}
