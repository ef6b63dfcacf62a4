/*
 * Checks the main window's place, size, level, title and controls at three depths. The frame and
 * level rules are plain functions, tested with bare rectangles and values. A probe program on a
 * private X display shows where the window really ends up, read from outside with X tools and
 * polled, because the server and window manager act in their own time. The remaining tests build a
 * MainWindow in the test process and look into it directly. Tests that need openbox are skipped
 * where it is not installed.
 */
#include "Interface/HoverButton.h"
#include "Interface/SeekSlider.h"
#include "MainWindow.h"
#include "MainWindowFrames.h"
#include "Platform/SystemLog.h"
#include "View/ZMovieView.h"
#include "support/PrivateDisplay.h"
#include "support/TestSupport.h"

#include <QAbstractSlider>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

using MainWindowFrames::Level;

using TestSupport::PrivateDisplay;
using TestSupport::runX;
using TestSupport::xGeometry;

}

TEST(MainWindowFrame, PlacedCentredAcrossWithAThirdOfTheFreeHeightAbove)
{
    // Across, half of the free width is left of the window: (1280 - 1024) / 2 = 128. Above it is a
    // third of the free height, rounded down: (1024 - 723) / 3 = 100, and on the next screen (1200
    // - 723) / 3 = 159.
    EXPECT_EQ(MainWindowFrames::placedFrame(QRect(0, 0, 1280, 1024)), QRect(128, 100, 1024, 723));
    EXPECT_EQ(MainWindowFrames::placedFrame(QRect(0, 0, 1600, 1200)), QRect(288, 159, 1024, 723));
    // An empty area does not hold the frame to its corner: x is half of -1024, and y is two thirds
    // of -723, not the third used above.
    EXPECT_EQ(MainWindowFrames::placedFrame(QRect()), QRect(-512, -482, 1024, 723));
    // In the available area, below a panel at the top.
    EXPECT_EQ(MainWindowFrames::placedFrame(QRect(0, 30, 1600, 1170)), QRect(288, 179, 1024, 723));
    // Larger than the area: its top left corner stays in it, the title bar
    // on the screen (1280x720, and 1920x1080 at a scale of 2).
    EXPECT_EQ(MainWindowFrames::placedFrame(QRect(0, 0, 1280, 720), QSize(1024, 748)), QRect(128, 0, 1024, 748));
    // Centring would give x = (960 - 1024) / 2 = -32, and y would be negative as well; both are
    // held at the corner of the area.
    EXPECT_EQ(MainWindowFrames::placedFrame(QRect(0, 0, 960, 540), QSize(1024, 748)), QRect(0, 0, 1024, 748));
    EXPECT_EQ(MainWindowFrames::placedFrame(QRect(1920, 24, 960, 516)), QRect(1920, 24, 1024, 723));
}

TEST(MainWindowFrame, FramesForAMovieKeepTheFixedSize)
{
    const QRect visible(0, 0, 1600, 1200);
    // Alignment 0 centres in the visible area, (1200 - 723) / 2 = 238, whatever the current frame.
    // 1 keeps the middle and the top: 300 + 400 - 512 = 188. 5 keeps the left and bottom edges:
    // 700 - 723 = -23, which stays above the area. 6 keeps the left and top edges.
    const struct {
        int align;
        QRect current;
        QPoint origin;
    } cases[] = {
        {0, QRect(5, 5, 1024, 723), QPoint(288, 238)},
        {1, QRect(300, 100, 800, 600), QPoint(300 - 112, 100)},
        {5, QRect(100, 100, 800, 600), QPoint(100, 100 + 600 - 723)},
        {6, QRect(10, 50, 1024, 723), QPoint(10, 50)},
        // Moved back inside the visible area across and at the bottom only.
        {2, QRect(-300, -900, 1024, 723), QPoint(0, -900)},
        {3, QRect(1000, 1000, 1024, 723), QPoint(1600 - 1024, 1200 - 723)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MainWindowFrames::frameRectForMovieSize(c.align, visible, c.current), QRect(c.origin, QSize(1024, 723)))
            << "align " << c.align;
}

TEST(MainWindowFrame, LevelsAreCapped)
{
    // With false, a level above Utility comes down to it and a lower one stays; with true, both
    // levels tried give Desktop.
    EXPECT_EQ(MainWindowFrames::cappedLevel(Level::ScreenSaver, false), Level::Utility);
    EXPECT_EQ(MainWindowFrames::cappedLevel(Level::Normal, false), Level::Normal);
    EXPECT_EQ(MainWindowFrames::cappedLevel(Level::Utility, true), Level::Desktop);
    EXPECT_EQ(MainWindowFrames::cappedLevel(Level::Desktop, true), Level::Desktop);
}

TEST(MainWindowFrame, ShownAtItsPlaceOnBothScreensAndKeepsItsSize)
{
    // The geometry is width x height + x + y as X reports it, with the same numbers placedFrame()
    // gives for these two screens.
    for (const auto &[screen, geometry] : {std::pair{"1280x1024", "1024x723+128+100"},
                                           std::pair{"1600x1200", "1024x723+288+159"}}) {
        PrivateDisplay display;
        ASSERT_TRUE(display.start(screen, false, ZELVIK_MAIN_WINDOW_PROBE, {})) << screen;
        EXPECT_TRUE(TestSupport::waitUntil([&] { return xGeometry(display.display, display.window) == geometry; }))
            << screen << ": " << xGeometry(display.display, display.window).toStdString();
    }
}

TEST(MainWindowFrame, AlwaysOnTopAndFixedSizeUnderAWindowManager)
{
    if (QStandardPaths::findExecutable("openbox").isEmpty())
        GTEST_SKIP() << "openbox is not installed";
    PrivateDisplay display;
    ASSERT_TRUE(display.start("1280x1024", true, ZELVIK_MAIN_WINDOW_PROBE, {"--on-top"}));
    auto state = [&] { return runX(display.display, "xprop", {"-id", display.window, "_NET_WM_STATE"}); };
    EXPECT_TRUE(TestSupport::waitUntil([&] { return state().contains("_NET_WM_STATE_ABOVE"); })) << state().toStdString();
    // Asked to resize, the window manager keeps the fixed size.
    runX(display.display, "xdotool", {"windowsize", display.window, "700", "500"});
    runX(display.display, "xdotool", {"windowsize", display.window, "1300", "900"});
    EXPECT_TRUE(TestSupport::waitUntil([&] { return xGeometry(display.display, display.window).startsWith("1024x723+"); }))
        << xGeometry(display.display, display.window).toStdString();
}

// On a screen lower than the window, the window manager's title bar stays
// on the screen: the frame begins at its top, with the menu bar the
// controller adds before the window first shows.
TEST(MainWindowFrame, OnASmallScreenTheTitleBarStaysOnTheScreen)
{
    if (QStandardPaths::findExecutable("openbox").isEmpty())
        GTEST_SKIP() << "openbox is not installed";
    QTemporaryDir settings;
    PrivateDisplay display;
    ASSERT_TRUE(display.start("1280x720", true, ZELVIK_MAIN_WINDOW_PROBE, {"--menus"}, settings.path()));
    const QRegularExpression extents(R"(= (\d+), (\d+), (\d+), (\d+))");
    QRegularExpressionMatch frame;
    // The window manager may set the extents only after the window appears, so they are polled
    // until the third number, the top, is above zero.
    ASSERT_TRUE(TestSupport::waitUntil([&] {
        frame = extents.match(runX(display.display, "xprop", {"-id", display.window, "_NET_FRAME_EXTENTS"}));
        return frame.hasMatch() && frame.captured(3).toInt() > 0;
    }));
    const int left = frame.captured(1).toInt(), titleBar = frame.captured(3).toInt();
    // X reports the client area, which lies inside the frame: a border of 1 and a title bar of 20
    // would put it at 129, 20. The height is left open because the menu bar adds to it.
    const QRegularExpression placed(QString(R"(^1024x\d+\+%1\+%2$)").arg(128 + left).arg(titleBar));
    EXPECT_TRUE(TestSupport::waitUntil([&] { return placed.match(xGeometry(display.display, display.window)).hasMatch(); }))
        << xGeometry(display.display, display.window).toStdString() << ", frame " << left << "," << titleBar;
}

TEST(MainWindowFrame, DragUpwardStopsAtTheScreenTop)
{
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.resize(800, 600);
    EXPECT_EQ(window.size(), QSize(1024, 723));
    QWidget *content = window.centralWidget();
    // Close to the bottom right corner of the 1024x723 window; the check that no child lies there
    // makes sure the press reaches the background and not a control.
    const QPoint background(1020, 719);
    ASSERT_EQ(content->childAt(background), nullptr);
    const QPoint start = window.frameGeometry().topLeft();
    QTest::mousePress(content, Qt::LeftButton, {}, background);
    const QPointF pressed = content->mapToGlobal(QPointF(background));
    // Offsets count from the press, not from the previous move.
    auto dragBy = [&](const QPoint &offset) {
        const QPointF local = QPointF(background + offset);
        QMouseEvent move(QEvent::MouseMove, local, pressed + QPointF(offset),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(content, &move);
    };
    dragBy(QPoint(-40, -5000));
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(start.x() - 40, window.screen()->geometry().top()));
    // Left and down are not limited.
    dragBy(QPoint(-5000, 30));
    // The window is 30 below its start although the move before was stopped at the screen top: the
    // stop does not shift the origin of the drag.
    EXPECT_EQ(window.frameGeometry().topLeft(), start + QPoint(-5000, 30));
    QTest::mouseRelease(content, Qt::LeftButton, {}, background);
    // This event still says the button is held, so it is the release that has ended the drag.
    dragBy(QPoint(10, 10));
    EXPECT_EQ(window.frameGeometry().topLeft(), start + QPoint(-5000, 30));
}

TEST(MainWindowFrame, TitleFromTheMovieAndEveryControlInsideTheWindow)
{
    MainWindow window;
    window.setMovieURL(QUrl::fromLocalFile("/card/evt0_20260101_120000_0001_060.avi"));
    EXPECT_EQ(window.windowTitle(), "evt0_20260101_120000_0001_060.avi");
    window.setMovieURL(QUrl("http://host/movies/drive.avi"));
    EXPECT_EQ(window.windowTitle(), "drive.avi");
    window.setMovieURL({});
    EXPECT_EQ(window.windowTitle(), "Zelvik");

    for (const char *name : {"mBtn1Ch", "mBtn2Ch", "mBtnFileList", "mBtnMap", "mBtnFileTypeN", "mBtnFileTypeE",
                             "mBtnFileTypeP", "mBtnVelocity", "mBtnVertical", "mBtnHorizontal", "mBtnViewer",
                             "mBtnSetup", "mBtnPrint", "mBtnCapture", "mBtnZoom", "mBtnFullScreen", "mBtnVolume",
                             "mBtnColorReset", "mBtnPlayPre", "mBtnBack5Sec", "mBtnPlay", "mBtnStop",
                             "mBtnForward5Sec", "mBtnPlayNext"})
        EXPECT_NE(window.button(name), nullptr) << name;
    // No two of the window's controls overlap and each lies inside the
    // content below the menu bar (the scroll bars inside the table are the
    // table's own).
    QWidget *content = window.centralWidget();
    EXPECT_EQ(content->size(), QSize(MainWindow::Width, MainWindow::Height));
    QList<QWidget *> controls;
    for (QWidget *widget : content->findChildren<QWidget *>())
        if (!widget->objectName().isEmpty() && (qobject_cast<QAbstractButton *>(widget) ||
                                                qobject_cast<SeekSlider *>(widget) ||
                                                qobject_cast<QAbstractSlider *>(widget)))
            controls.append(widget);
    for (QWidget *a : controls) {
        // Mapped to the content, because a control's own position is relative to its parent, which
        // may be another widget.
        const QRect ra(a->mapTo(content, QPoint()), a->size());
        EXPECT_TRUE(content->rect().contains(ra)) << a->objectName().toStdString();
        for (QWidget *b : controls) {
            if (a != b) {
                EXPECT_FALSE(ra.intersects(QRect(b->mapTo(content, QPoint()), b->size())))
                    << a->objectName().toStdString() << " / " << b->objectName().toStdString();
            }
        }
    }
}

TEST(MainWindowFrame, ABuiltWindowLogsItsMovieViewAndTakesItsMargin)
{
    QStringList lines;
    // Set before the window is built, since the lines come from its construction, and taken away
    // straight after, because the sink writes to a list local to this test.
    setLogSink([&](const QString &line) { lines << line; });
    MainWindow window;
    setLogSink(nullptr);
    const QStringList expected{"[MainWindow] awakeFromNib..", "movieView frame: 420.000000, 750.000000"};
    // Other log lines are filtered out; these two have to come once each and in this order.
    EXPECT_EQ(lines.filter(QRegularExpression("^\\[MainWindow\\]|^movieView frame")), expected) << lines.join('|').toStdString();
    EXPECT_EQ(window.movieViewMarginPoint(), window.movieView()->pos());
    EXPECT_EQ(window.movieViewMarginPoint(), MainWindowLayout::movieViewFrame.topLeft());
    EXPECT_EQ(window.movieViewMarginSize(), QSize(1024, 723));
}
