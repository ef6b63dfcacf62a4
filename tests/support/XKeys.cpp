/*
 * Runs xdotool as a child process and waits for it to end; a start failure, a crash or a nonzero
 * exit code gives false.
 */
#include "support/XKeys.h"

#include <QProcess>
#include <QStringList>

namespace TestSupport {

bool typeXKeys(const QString &windowId, const QString &keys)
{
    QStringList arguments{"key", "--window", windowId, "--delay", "30"};
    // Key names become separate arguments: "ctrl+shift+b Return" adds two.
    arguments += keys.split(u' ');
    return QProcess::execute("xdotool", arguments) == 0;
}

bool clickXPointer(const QString &windowId, const QPoint &point)
{
    return QProcess::execute("xdotool", {"mousemove", "--sync", "--window", windowId, QString::number(point.x()),
                                         QString::number(point.y()), "click", "1"}) == 0;
}

}
