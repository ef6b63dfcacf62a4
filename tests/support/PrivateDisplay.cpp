/*
 * Runs a program on its own Xvfb server and talks to it by lines of text. start() brings up the
 * server, then the window manager if wanted, then the program, each stage needing the one before
 * it. A failed start leaves the processes already running to the destructor. The free functions
 * run X tools or further programs on the same display name.
 */
#include "PrivateDisplay.h"

#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace TestSupport {

namespace {

QProcessEnvironment displayEnvironment(const QString &display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    return environment;
}

bool waitForLine(QProcess &process, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // Data may arrive in pieces without a complete line, so the wait repeats, and one deadline
    // covers all rounds. The wait also fails when the process ends without completing a line.
    while (!process.canReadLine()) {
        if (deadline.hasExpired() || !process.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return true;
}

}

QString runX(const QString &display, const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(displayEnvironment(display));
    process.start(program, arguments);
    // The wait is bounded at 20 seconds, and whatever standard output has arrived by then is
    // returned; a program that cannot start gives an empty string.
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString xGeometry(const QString &display, const QString &window)
{
    const QString out = runX(display, "xwininfo", {"-id", window});
    // Finds the number after a label in the xwininfo output. With width 640, height 480 and corner
    // 10, 20 the result is "640x480+10+20"; a value that is not found shows as "?", and a negative
    // corner as "+-5".
    auto number = [&](const char *label) {
        const QRegularExpressionMatch m = QRegularExpression(QString(label) + R"(:\s+(-?\d+))").match(out);
        return m.hasMatch() ? m.captured(1) : QString("?");
    };
    return QString("%1x%2+%3+%4")
        .arg(number("Width"), number("Height"), number("Absolute upper-left X"), number("Absolute upper-left Y"));
}

bool PrivateDisplay::start(const QString &screen, bool windowManager, const QString &program,
                           const QStringList &arguments, const QString &settingsFolder)
{
    // With "-displayfd 1" the server picks a free display number and prints it once it is ready,
    // so the wait below also waits for the server. A screen of "1280x1024" becomes "1280x1024x24",
    // 24 being the colour depth.
    _server.start("Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", screen + "x24"});
    if (!waitForLine(_server, 30000))
        return false;
    // A printed "5" becomes the display name ":5".
    display = ":" + QString::fromUtf8(_server.readLine()).trimmed();
    QProcessEnvironment environment = displayEnvironment(display);
    if (windowManager) {
        _manager.setProcessEnvironment(environment);
        _manager.start("openbox", {});
        // The manager owns the screen once it holds its selection.
        if (!waitUntil([&] { return !runX(display, "xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"})
                                          .contains("not found"); }, 20000))
            return false;
    }
    // Added after the manager has its environment, so only the program sees this settings folder.
    if (!settingsFolder.isEmpty())
        environment.insert("XDG_CONFIG_HOME", settingsFolder);
    _program.setProcessEnvironment(environment);
    _program.start(program, arguments);
    // The program's first line is taken as the window id, so it must print nothing before it.
    window = readLine();
    return !window.isEmpty();
}

PrivateDisplay::~PrivateDisplay()
{
    // The program and the manager are clients of the server, so they are ended first, while their
    // display still exists.
    for (QProcess *process : {&_program, &_manager, &_server}) {
        if (process->state() != QProcess::NotRunning) {
            process->terminate();
            process->waitForFinished(10000);
        }
    }
}

void startOnDisplay(QProcess &process, const QString &display, const QString &program, const QStringList &arguments)
{
    process.setProcessEnvironment(displayEnvironment(display));
    process.start(program, arguments);
}

QString readLine(QProcess &process, int timeoutMs)
{
    if (!waitForLine(process, timeoutMs))
        return QString();
    return QString::fromUtf8(process.readLine()).trimmed();
}

QString PrivateDisplay::readLine(int timeoutMs)
{
    // The qualified name is needed because the member function hides the free one.
    return TestSupport::readLine(_program, timeoutMs);
}

void PrivateDisplay::write(const QByteArray &line)
{
    _program.write(line + '\n');
    // Pushes the line out at once, without relying on a running event loop.
    _program.waitForBytesWritten(10000);
}

}
