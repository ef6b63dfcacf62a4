#pragma once
// The main window of a window test driven through the X server by xdotool.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>

namespace TestSupport {

// Other test programs share the X server, their windows at its top left
// corner: the window goes to the bottom right, where the pointer reaches it
// alone, and is activated. Its X id.
inline QString showForXdotool(QWidget &window)
{
    EXPECT_FALSE(QStandardPaths::findExecutable("xdotool").isEmpty()) << "xdotool is a listed package";
    const QRect screen = window.screen()->geometry();
    window.move(screen.right() - window.frameGeometry().width(), screen.bottom() - window.frameGeometry().height());
    const auto waitFor = [](const auto &condition) {
        QDeadlineTimer deadline(30000);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        return condition();
    };
    EXPECT_TRUE(waitFor([&] { return window.isVisible() && window.windowHandle()->isExposed(); }));
    window.activateWindow();
    EXPECT_TRUE(waitFor([&] { return window.isActiveWindow(); }));
    return QString::number(window.winId());
}

// Runs xdotool with the arguments, then hands out the events it caused.
inline void xdotool(const QStringList &arguments)
{
    ASSERT_EQ(QProcess::execute("xdotool", arguments), 0) << arguments.join(' ').toStdString();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

}
