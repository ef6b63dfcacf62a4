/*
 * Turns the text of a location field back into a path, and finds a path's parent.
 */
#include "Interface/OpenPanelLocation.h"

#include "Platform/FileSystemName.h"
#include "Platform/FolderPath.h"

#include <QDir>
#include <QStringList>

QString pathOfLocationText(const QString &text, const QString &folder)
{
    QStringList typed = (text.startsWith(u'/') ? text : pathInFolder(folder, text)).split(u'/');
    const QStringList shown = folder.split(u'/');
    for (qsizetype i = 0; i < typed.size() && i < shown.size(); ++i) {
        // Components still equal to their displayed form get their true name back; from the first
        // edited one on, the typed text stands.
        if (FileSystemName::displayed(shown[i]) != typed[i])
            break;
        typed[i] = shown[i];
    }
    return QDir::cleanPath(typed.join(u'/'));
}

QString parentFolder(const QString &path)
{
    const QString clean = QDir::cleanPath(path);
    const qsizetype slash = clean.lastIndexOf(u'/');
    // "/a/b" gives "/a"; "/a" and "/" both give "/".
    return slash <= 0 ? QStringLiteral("/") : clean.left(slash);
}
