// A folder the full-screen browser lists, built from the input: one entry a
// line, "d" (folder), "f" (file) or "l" (symbolic link) followed by the
// name, and for a link a tab and its target (absolute, relative, dangling or
// looping). The listing and one level below it must give clean absolute
// paths of existing entries. Links stay inside the test's own folders: an
// absolute target is taken inside them, and a relative one climbs one
// level at most.
#include "Interface/FullNavItem.h"
#include "Platform/FolderPath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

void check(bool condition)
{
    if (!condition)
        abort();
}

void checkItems(const FullNavItems &items)
{
    for (const FullNavItemPtr &item : items) {
        const auto *file = dynamic_cast<const FullNavFileItem *>(item.get());
        check(file && file->path().startsWith(u'/') && QDir::cleanPath(file->path()) == file->path());
        check(QFileInfo(file->path()).isDir() == item->hasSubContents());
        check(!item->name().isEmpty());
    }
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QTemporaryDir top;
    if (!top.isValid() || !QDir(top.path()).mkdir(QStringLiteral("listed")))
        return 0;
    const QDir folder(top.filePath(QStringLiteral("listed")));
    const QStringList lines = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)).split(u'\n');
    for (const QString &line : lines.mid(0, 32)) {
        const QString name = line.mid(1).section(u'\t', 0, 0);
        if (name.isEmpty() || name.contains(u'/') || name.contains(QChar(0)) || name == "." || name == "..")
            continue;
        const QString path = pathInFolder(folder.path(), name);
        switch (line.at(0).unicode()) {
        case 'd':
            QDir().mkdir(path);
            break;
        case 'f': {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            break;
        }
        case 'l': {
            QString target = line.section(u'\t', 1);
            if (target.startsWith(u'/'))
                target.prepend(top.path());
            if (!target.contains(QChar(0)) && target.split(u'/').count(QStringLiteral("..")) <= 1)
                symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData());
            break;
        }
        default:
            break;
        }
    }
    const FullNavListing listing{true, {QStringLiteral("avi"), QStringLiteral("mkv")}};
    const FullNavItems items = FullNavDirectoryItem(folder.path()).subContents(listing);
    checkItems(items);
    for (const FullNavItemPtr &item : items)
        if (item->hasSubContents())
            checkItems(item->subContents(listing));
    return 0;
}
