#include "Platform/FolderPath.h"

#include <QDir>

QString pathInFolder(const QString &folder, const QString &name)
{
    if (folder.isEmpty())
        return QStringLiteral("./") + name;
    if (folder.endsWith(u'/'))
        return folder + name;
    return folder + u'/' + name;
}

QString absolutePathFromWorkingFolder(const QString &path)
{
    if (path.startsWith(u'/'))
        return path;
    return QDir::cleanPath(pathInFolder(QDir::currentPath(), path));
}
