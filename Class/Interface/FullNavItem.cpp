/*
 * Makes the browser's rows and lists folders into them. subContents() takes the sorted names,
 * replaces each link by its target, drops what is not visible, and keeps folders and files with a
 * movie extension. It takes its options from a FullNavListing filled beforehand and reads no
 * settings itself. A link's row name carries an "@", at which the two marker methods split the
 * name again.
 */
#include "FullNavItem.h"

#include "Platform/FileSystemName.h"
#include "Platform/UserDefaults.h"
#include "Platform/FolderPath.h"
#include "Shared/ZelvikApp.h"
#include "Shared/ZelvikFiles.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "Shared/ZelvikString.h"

#include <QDir>
#include <QFileInfo>

FullNavListing FullNavListing::fromSettings()
{
    return {UserDefaults::standard().boolForKey(ZKey::ShowActualPathForLink),
            ZApp::supportedFileExtensionsWithPrefix(QStringLiteral("Movie-"))};
}

QString FullNavItem::linkMarker() const
{
    const qsizetype at = _name.indexOf(u'@');
    return at < 0 ? QString() : _name.mid(at);
}

QString FullNavItem::nameWithoutLinkMarker() const
{
    const qsizetype at = _name.indexOf(u'@');
    return at < 0 ? _name : _name.left(at);
}

// Only the shown name is converted for display; _path keeps the spelling it was given.
FullNavFileItem::FullNavFileItem(const QString &path, const QString &name)
    : FullNavItem(FileSystemName::displayed(name.isEmpty() ? QFileInfo(path).fileName() : name)), _path(path)
{
}

FullNavURLItem::FullNavURLItem(const QUrl &url, const QString &name)
    : FullNavItem(name.isEmpty() ? url.toString().section(u'/', -1) : name), _url(url)
{
}

QString resolvedLinkTarget(const QString &folder, const QString &target)
{
    // A target "../films" in "/media/links" becomes "/media/films". cleanPath() works on the text
    // alone and does not ask whether the place exists.
    return QDir::cleanPath(target.startsWith(u'/') ? target : pathInFolder(folder, target));
}

FullNavItems FullNavDirectoryItem::subContents(const FullNavListing &listing) const
{
    FullNavItems items;
    const std::optional<QStringList> names = ZFileManager::sortedDirectoryContentsAtPath(path());
    if (!names)
        return items;
    for (const QString &entry : *names) {
        QString entryPath = pathInFolder(path(), entry);
        QString linkName;
        if (const std::optional<QString> target = ZFileManager::pathContentOfLinkAtPath(entryPath)) {
            // From here on entryPath is the target, so the visibility, folder and extension checks
            // judge the target and not the link. A link without an extension is therefore still
            // listed when it leads to a movie.
            entryPath = resolvedLinkTarget(path(), *target);
            linkName = listing.showActualPathForLink ? QStringLiteral("%1@  %2").arg(entry, entryPath)
                                                     : entry + u'@';
        }
        // Filled in by the visibility check, so it may be read only after that call.
        bool isDirectory = false;
        if (!ZFileManager::isVisibleFile(entryPath, &isDirectory))
            continue;
        // linkName is still empty for an ordinary entry, which makes the item's constructor take
        // the name from the path.
        if (isDirectory)
            items.push_back(std::make_shared<FullNavDirectoryItem>(entryPath, linkName));
        else if (ZString::hasAnyExtension(entryPath, listing.movieExtensions))
            items.push_back(std::make_shared<FullNavFileItem>(entryPath, linkName));
    }
    return items;
}
