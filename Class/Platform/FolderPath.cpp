/*
 * Joins paths as plain text and resolves relative ones against the working folder; that resolution
 * alone also cleans out "." and ".." parts.
 */
#include "Platform/FolderPath.h"

#include "Platform/FileSystemName.h"

#include <QDir>

#include <cstdlib>
#include <memory>
#include <unistd.h>

QString pathInFolder(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return QStringLiteral("./") + name;
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

QString workingFolder()
{
    // Given a null buffer, getcwd allocates the text with malloc, so free releases it.
    const std::unique_ptr<char, decltype(&std::free)> folder(getcwd(nullptr, 0), &std::free);
    return folder ? FileSystemName::decode(folder.get()) : QStringLiteral("/");
}

QString absolutePathFromWorkingFolder(const QString &path)
{
    if (path.startsWith(u'/'))
        return path;
    return QDir::cleanPath(pathInFolder(workingFolder(), path));
}
