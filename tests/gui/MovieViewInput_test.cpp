/*
 * Sends keys, double clicks and wheel turns to a movie view that has no movie and checks what it
 * asks of its controller. A recording delegate stands in for the controller: its two flags are the
 * answers the view gets about the window's state, and its list keeps the requests in order. The
 * fixture shows the view, waits until it is exposed and empties the list, so a test sees just the
 * requests its own input caused. Input goes first to the view itself, then to the OpenGL window it
 * draws in.
 */
#include "View/ZMovieView.h"
#include "View/ZMovieViewDelegate.h"
#include "support/ViewFixtures.h"

#include <QOpenGLWindow>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Records what the view asks of the controller.
class RecordingDelegate : public ZMovieViewDelegate {
public:
    bool fullScreen = false;
    bool desktopBackground = false;
    QStringList calls;
    std::function<void()> onCloseMovie;

    bool isFullScreen() const override { return fullScreen; }
    bool isDesktopBackground() const override { return desktopBackground; }
    void fullScreenAction() override { calls << "fullScreenAction"; }
    void desktopBackgroundAction() override { calls << "desktopBackgroundAction"; }
    void playAction() override { calls << "playAction"; }
    void closeMovie() override
    {
        calls << "closeMovie";
        if (onCloseMovie)
            onCloseMovie();
    }
    void scrollWheelAction(QWheelEvent *event) override
    {
        // Keeps the vertical angle with its sign, so the direction of the turn shows in the entry:
        // 120 one way, -120 the other.
        calls << QString("scrollWheelAction %1").arg(event->angleDelta().y());
    }
    void updateLetterBoxHeightMenuItems() override { calls << "updateLetterBoxHeightMenuItems"; }
};

class MovieViewInputTest : public testing::Test {
protected:
    void SetUp() override
    {
        view.setDelegate(&delegate);
        view.resize(320, 180);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, TestSupport::windowExposedTimeoutMs));
        // Shown on its first screen, the view has told the controller once.
        EXPECT_EQ(delegate.calls, QStringList{"updateLetterBoxHeightMenuItems"});
        delegate.calls.clear();
    }
    // Must outlive the view that points to it; members are destroyed in reverse order, so the view
    // goes first.
    RecordingDelegate delegate;
    ZMovieView view;
};

}

// Full screen wins over the desktop background: with both flags set, Escape asks for
// fullScreenAction alone. Escape with neither flag is left to a test of its own, since it hides
// the view that this loop goes on using.
TEST_F(MovieViewInputTest, KeysWithoutAMovie)
{
    struct Case { Qt::Key key; bool fullScreen, desktopBackground; QStringList calls; };
    const Case cases[] = {
        {Qt::Key_Return, false, false, {}},   // nothing to show full screen
        {Qt::Key_Enter, false, false, {}},
        {Qt::Key_Space, false, false, {"playAction"}},
        {Qt::Key_A, false, false, {}},
        {Qt::Key_Escape, true, false, {"fullScreenAction"}},
        {Qt::Key_Escape, false, true, {"desktopBackgroundAction"}},
        {Qt::Key_Escape, true, true, {"fullScreenAction"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.fullScreen << c.desktopBackground);
        delegate.calls.clear();
        delegate.fullScreen = c.fullScreen;
        delegate.desktopBackground = c.desktopBackground;
        QTest::keyClick(&view, c.key);
        EXPECT_EQ(delegate.calls, c.calls);
        EXPECT_TRUE(view.isVisible());
    }
}

TEST_F(MovieViewInputTest, EscapeWithoutAMovieClosesTheWindow)
{
    // Both flags are still false here, so Escape has no mode to leave and closes the window
    // without asking the delegate.
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_TRUE(delegate.calls.isEmpty());
    EXPECT_FALSE(view.isVisible());
}

TEST_F(MovieViewInputTest, MouseAndScrollGoToTheController)
{
    QTest::mouseDClick(&view, Qt::LeftButton);
    EXPECT_EQ(delegate.calls, QStringList{"fullScreenAction"});   // with or without a movie

    delegate.calls.clear();
    // The pixel delta is empty and the angle delta is 120, one notch of a common wheel.
    QWheelEvent wheel(QPointF(10, 10), view.mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&view, &wheel);
    EXPECT_EQ(delegate.calls, QStringList{"scrollWheelAction 120"});
}

TEST_F(MovieViewInputTest, InputToTheDrawingSurfaceGoesToTheView)
{
    // The view draws in an OpenGL window of its own, made once the view has
    // been drawn, which gets the input where the pointer and the focus are.
    QOpenGLWindow *surface = nullptr;
    // Picks the OpenGL window that has a parent and the size of the view, and keeps it in surface.
    // It is called repeatedly while events are processed, since the window may not exist on the
    // first try.
    auto findSurface = [&] {
        for (QWindow *window : QGuiApplication::allWindows()) {
            if (auto *drawing = qobject_cast<QOpenGLWindow *>(window); drawing && drawing->parent() &&
                                                                       drawing->size() == view.size())
                surface = drawing;
        }
        return surface != nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor(findSurface, TestSupport::windowExposedTimeoutMs));
    QTest::keyClick(surface, Qt::Key_Space);
    QTest::mouseDClick(surface, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QWheelEvent wheel(QPointF(10, 10), surface->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QGuiApplication::sendEvent(surface, &wheel);
    // The view got none of these events directly, so the entries show that the surface passed them
    // on, in the order sent.
    EXPECT_EQ(delegate.calls, QStringList({"playAction", "fullScreenAction", "scrollWheelAction -120"}));
}
