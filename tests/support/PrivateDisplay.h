#pragma once
// An X server of its own (with openbox when asked) and a program shown alone
// on it, for the window tests that look at their windows with the X tools
// (xprop, xwininfo): the program prints the X id of its window first.
#include <QProcess>
#include <QString>
#include <QStringList>

namespace TestSupport {

// The output of an X tool run on the display.
QString runX(const QString &display, const QString &program, const QStringList &arguments);
// The X tools' view of a window: "WxH+X+Y" of its client area.
QString xGeometry(const QString &display, const QString &window);
// Starts a Qt program on the display.
void startOnDisplay(QProcess &process, const QString &display, const QString &program, const QStringList &arguments);
// The next line a process prints; empty after the timeout.
QString readLine(QProcess &process, int timeoutMs = 30000);

class PrivateDisplay {
public:
    // screen: "1280x1024". The program runs with the settings folder given
    // (none: the environment's).
    bool start(const QString &screen, bool windowManager, const QString &program, const QStringList &arguments,
               const QString &settingsFolder = QString());
    ~PrivateDisplay();

    // The next line the program prints; empty after the timeout.
    QString readLine(int timeoutMs = 30000);
    void write(const QByteArray &line);

    QString display;
    QString window;

private:
    QProcess _server, _manager, _program;
};

}
