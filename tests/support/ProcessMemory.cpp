/*
 * Parses /proc/self/smaps into one entry per mapping and hands each to a visitor. libraryCode()
 * sums the entries that match a file name prefix, and mappingAt() keeps the one around an address.
 * Every call reads the file afresh, so the figures are those of that moment; if it cannot be
 * opened, nothing is visited and the results keep their defaults.
 */
#include "support/ProcessMemory.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdint>
#include <functional>

namespace TestSupport {

namespace {

struct SmapsEntry {
    uintptr_t begin = 0, end = 0;
    QByteArray perms;
    QString fileName;
    long sizeKiB = 0, residentKiB = 0;
    QByteArray vmFlags;
};

// Calls `visit` with each mapping of this process.
void forEachMapping(const std::function<void(const SmapsEntry &)> &visit)
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    if (!smaps.open(QIODevice::ReadOnly))
        return;
    // Takes the number out of an attribute line: "Rss:   1234 kB" gives "1234 kB" after the colon,
    // then 1234. A missing part yields 0.
    const auto kibOf = [](const QByteArray &line) { return line.split(':').value(1).trimmed().split(' ').value(0).toLong(); };
    SmapsEntry entry;
    bool open = false;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        // A mapping's head: "begin-end perms offset device inode path".
        const QList<QByteArray> fields = line.simplified().split(' ');
        // An attribute such as "Size: 4 kB" has too few fields to be a head. A VmFlags line may
        // have enough, but its first field ends in a colon and has no dash.
        if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
            // The attributes follow their head, so an entry is complete only when the next head
            // appears; the last one is passed on after the loop.
            if (open)
                visit(entry);
            entry = SmapsEntry{};
            const QList<QByteArray> range = fields[0].split('-');
            entry.begin = uintptr_t(range.value(0).toULongLong(nullptr, 16));
            entry.end = uintptr_t(range.value(1).toULongLong(nullptr, 16));
            entry.perms = fields[1];
            // Keeps the last part of the path: "/usr/lib/libfoo.so.1" becomes "libfoo.so.1".
            // Anonymous mappings have only five fields and get an empty name.
            entry.fileName = fields.size() >= 6 ? QString::fromLocal8Bit(fields[5]).section(u'/', -1) : QString();
            open = true;
        } else if (line.startsWith("Size:")) {
            entry.sizeKiB = kibOf(line);
        } else if (line.startsWith("Rss:")) {
            entry.residentKiB = kibOf(line);
        } else if (line.startsWith("VmFlags:")) {
            entry.vmFlags = line.mid(8).simplified();
        }
    }
    if (open)
        visit(entry);
}

}

LibraryCode libraryCode(std::string_view fileNamePrefix)
{
    const QString prefix = QString::fromUtf8(fileNamePrefix.data(), qsizetype(fileNamePrefix.size()));
    LibraryCode code;
    forEachMapping([&](const SmapsEntry &entry) {
        // One library can have several code mappings, and several libraries can share the prefix;
        // all of them are added up.
        if (entry.perms != "r-xp" || entry.fileName.isEmpty() || !entry.fileName.startsWith(prefix))
            return;
        code.mappedKiB += entry.sizeKiB;
        code.residentKiB += entry.residentKiB;
    });
    return code;
}

Mapping mappingAt(const void *address)
{
    const auto at = reinterpret_cast<uintptr_t>(address);
    Mapping mapping;
    forEachMapping([&](const SmapsEntry &entry) {
        // The end address is exclusive: a mapping from 0x1000 to 0x2000 holds 0x1fff but not
        // 0x2000.
        if (at < entry.begin || at >= entry.end)
            return;
        mapping.begin = reinterpret_cast<const void *>(entry.begin);
        mapping.sizeKiB = entry.sizeKiB;
        mapping.residentKiB = entry.residentKiB;
        // Splitting into words makes "hg" match as a whole flag only.
        mapping.hugePagesAdvised = entry.vmFlags.split(' ').contains("hg");
    });
    return mapping;
}

bool transparentHugePagesBuiltIn()
{
    return QFileInfo::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
}

}
