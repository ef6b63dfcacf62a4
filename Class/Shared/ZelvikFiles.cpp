/*
 * Lists folders, sorts their names, decides which entries a browser shows, and reads link
 * destinations. Paths are encoded for the system calls, and a link's destination is decoded on the
 * way back. The one piece of changing state is the path of the hidden-names file, guarded by a
 * mutex and reached through its getter and setter.
 */
#include "ZelvikFiles.h"

#include "Platform/FileSystemName.h"
#include "ZelvikString.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QMutex hiddenListMutex;
QString hiddenListFile = QStringLiteral("/.hidden");

QString lastPathComponent(const QString &path)
{
    QString trimmed = path;
    // Trailing slashes go first, so "/a/b//" gives "b"; the size test keeps "/" from being
    // emptied.
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

// The names listed in the hidden-names file; a missing or unreadable file
// hides nothing.
QStringList hiddenNames()
{
    QFile file(ZFileManager::hiddenListPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n');
}

}

namespace ZFileManager {

QString hiddenListPath()
{
    // The lock covers the copy made for the caller, so the file can be read afterwards without
    // holding it.
    QMutexLocker lock(&hiddenListMutex);
    return hiddenListFile;
}

void setHiddenListPath(const QString &path)
{
    QMutexLocker lock(&hiddenListMutex);
    hiddenListFile = path;
}

std::optional<QStringList> directoryContentsAtPath(const QString &path)
{
    return FileSystemName::entryNames(path);
}

void sortDirectoryContents(QStringList &names)
{
    // Names equal under the numeric order keep a fixed order between runs.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int order = ZString::caseInsensitiveNumericCompare(a, b);
        return order != 0 ? order < 0 : a < b;
    });
}

std::optional<QStringList> sortedDirectoryContentsAtPath(const QString &path)
{
    std::optional<QStringList> names = directoryContentsAtPath(path);
    if (names)
        sortDirectoryContents(*names);
    return names;
}

bool isVisibleFile(const QString &path, bool *isDirectory)
{
    struct stat status {};
    // stat follows links: a link to a folder counts as a folder, and one whose target is gone
    // counts as missing.
    const bool exists = stat(FileSystemName::encode(path).constData(), &status) == 0;
    // Set before the name rules, so a hidden folder is still reported as a folder.
    if (isDirectory)
        *isDirectory = exists && S_ISDIR(status.st_mode);
    if (!exists)
        return false;
    const QString name = lastPathComponent(path);
    if (name.startsWith(u'.') || path.endsWith(QLatin1String(".app")))
        return false;
    // The list is read from disk on each call that gets this far, so edits to it take effect at
    // once.
    if (hiddenNames().contains(name))
        return false;
    static const QStringList systemFolders{"/Network", "/automount", "/etc", "/tmp", "/var"};
    // Whole paths are compared: "/tmp" is hidden, but "/home/tmp" is not.
    return !systemFolders.contains(path);
}

std::optional<QString> pathContentOfLinkAtPath(const QString &path)
{
    const QByteArray link = FileSystemName::encode(path);
    struct stat status {};
    // lstat looks at the link itself, where stat would describe its target.
    if (lstat(link.constData(), &status) != 0 || !S_ISLNK(status.st_mode))
        return std::nullopt;
    // Some file systems report size 0 for links, hence the fallback of 4096 bytes.
    QByteArray destination(status.st_size > 0 ? status.st_size + 1 : 4096, '\0');
    const ssize_t length = readlink(link.constData(), destination.data(), destination.size());
    if (length < 0)
        return std::nullopt;
    // readlink adds no terminator and returns the length, which cuts off the unused zero bytes.
    destination.truncate(length);
    return FileSystemName::decode(destination);
}

}
