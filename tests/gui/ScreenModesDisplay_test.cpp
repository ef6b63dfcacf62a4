// The screen modes as the window manager sees them, on a 1920 x 1080 X
// server of their own with openbox: full screen puts the movie view in a
// window with the full-screen state over the whole screen and gives it back
// at its place in the 1024 x 723 main window; the desktop background's
// window lies below every other window.
#include "support/MovieFixtures.h"
#include "support/PrivateDisplay.h"
#include "support/TestSupport.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using TestSupport::runX;
using TestSupport::xGeometry;

// "0x2a00007 8 113 750 420": the window holding the movie view and the
// view's place in it.
struct MovieViewPlace {
    explicit MovieViewPlace(const QString &line)
    {
        const QStringList parts = line.split(u' ');
        if (parts.size() == 5) {
            window = parts[0];
            place = QString("%1 %2 %3 %4").arg(parts[1], parts[2], parts[3], parts[4]);
        }
    }
    QString window;
    QString place;
};

QString normalized(const QString &id)
{
    return QString::number(id.toULongLong(nullptr, 0), 16).prepend("0x");
}

// The X ids of the stacking order of the managed windows, lowest first.
QStringList stackingOrder(const QString &display)
{
    const QString out = runX(display, "xprop", {"-root", "_NET_CLIENT_LIST_STACKING"});
    QStringList ids;
    for (const QString &id : out.section(u'#', 1).split(u',', Qt::SkipEmptyParts))
        ids << normalized(id.trimmed());
    return ids;
}

}

TEST(ScreenModesDisplay, FullScreenStateAndTheDesktopBelowEverything)
{
    if (QStandardPaths::findExecutable("openbox").isEmpty())
        GTEST_SKIP() << "openbox is not installed";
    const QString clip = TestSupport::ffmpegFixture(
        "screen_modes_display.avi",
        TestSupport::testSource("320x180", 25, 30) + QStringList{"-c:v", "mpeg4", "-q:v", "5", "-g", "1"});
    ASSERT_FALSE(clip.isEmpty());
    QTemporaryDir settings;
    TestSupport::PrivateDisplay display;
    ASSERT_TRUE(display.start("1920x1080", true, ZELVIK_MAIN_WINDOW_PROBE, {"--screen-modes", clip}, settings.path()));
    const MovieViewPlace opened(display.window);
    const QString mainWindow = opened.window;
    ASSERT_FALSE(mainWindow.isEmpty()) << display.window.toStdString();
    EXPECT_EQ(opened.place, "8 113 750 420");
    auto state = [&](const QString &window) { return runX(display.display, "xprop", {"-id", window, "_NET_WM_STATE"}); };
    // The window of the line the program printed after a command, once it has the state.
    auto windowWithState = [&](const QByteArray &command, const char *atom) {
        display.write(command);
        const MovieViewPlace place(display.readLine());
        EXPECT_NE(place.window, mainWindow) << command.toStdString();
        EXPECT_TRUE(TestSupport::waitUntil([&] { return state(place.window).contains(atom); }))
            << state(place.window).toStdString();
        return place.window;
    };

    const QString full = windowWithState("full", "_NET_WM_STATE_FULLSCREEN");
    ASSERT_FALSE(full.isEmpty());
    EXPECT_TRUE(TestSupport::waitUntil([&] { return xGeometry(display.display, full) == "1920x1080+0+0"; }))
        << xGeometry(display.display, full).toStdString();

    display.write("end");
    const MovieViewPlace back(display.readLine());
    EXPECT_EQ(back.window, mainWindow);
    EXPECT_EQ(back.place, "8 113 750 420");
    EXPECT_TRUE(xGeometry(display.display, mainWindow).startsWith("1024x"));

    const QString desktop = windowWithState("desktop", "_NET_WM_STATE_BELOW");
    ASSERT_FALSE(desktop.isEmpty());
    EXPECT_TRUE(TestSupport::waitUntil([&] {
        const QStringList order = stackingOrder(display.display);
        return !order.isEmpty() && order.first() == normalized(desktop) &&
               order.contains(normalized(mainWindow));
    })) << stackingOrder(display.display).join(" ").toStdString();

    display.write("end");
    EXPECT_EQ(MovieViewPlace(display.readLine()).window, mainWindow);
}
