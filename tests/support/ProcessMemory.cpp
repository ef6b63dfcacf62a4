#include "support/ProcessMemory.h"

#include <QFile>
#include <QString>

namespace TestSupport {

LibraryCode libraryCode(std::string_view fileNamePrefix)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return {};
    const QString prefix = QString::fromUtf8(fileNamePrefix.data(), qsizetype(fileNamePrefix.size()));
    LibraryCode code;
    bool counted = false;
    const auto kibOf = [](const QByteArray &line) { return line.split(':').value(1).trimmed().split(' ').value(0).toLong(); };
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        // A mapping's head: "begin-end perms offset device inode path".
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
            const QString name = fields.size() >= 6 ? QString::fromLocal8Bit(fields[5]).section(u'/', -1) : QString();
            counted = fields[1] == "r-xp" && !name.isEmpty() && name.startsWith(prefix);
        } else if (counted && line.startsWith("Size:")) {
            code.mappedKiB += kibOf(line);
        } else if (counted && line.startsWith("Rss:")) {
            code.residentKiB += kibOf(line);
        }
    }
    return code;
}

}
