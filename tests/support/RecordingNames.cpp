/*
 * Builds recording names from a counter alone, so equal counts give equal lists, and turns a list
 * of names into empty files in a folder.
 */
#include "support/RecordingNames.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

namespace TestSupport {

QStringList recordingNames(int count)
{
    static const char *const codes[] = {"inf0", "evt0", "par0", "inf1", "man0", "par1"};
    const QDateTime start(QDate(2026, 12, 16), QTime(8, 30, 0), Qt::UTC);
    QStringList names;
    names.reserve(count);
    for (int n = 0; n < count; ++n) {
        const QDateTime begins = start.addSecs(qint64(n) * 60);
        // For n = 1 this gives evt0_20261216_083100_0002_060.avi: the second code, one minute past
        // the start, and n + 1 padded to four digits.
        names << QStringLiteral("%1_%2_%3_%4_060.avi")
                     .arg(codes[n % 6], begins.toString("yyyyMMdd"), begins.toString("HHmmss"))
                     .arg(n + 1, 4, 10, QChar('0'));
    }
    return names;
}

bool makeEmptyFiles(const QString &folder, const QStringList &names)
{
    if (!QDir().mkpath(folder))
        return false;
    for (const QString &name : names) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

}
