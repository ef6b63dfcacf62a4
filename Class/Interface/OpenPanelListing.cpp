/*
 * Reads one folder and sorts its visible entries into folders and matching files, returning either
 * those lists or the system's reason for the failure.
 */
#include "Interface/OpenPanelListing.h"

#include "Platform/FileSystemName.h"
#include "Platform/FolderPath.h"
#include "Shared/ZelvikFiles.h"
#include "Shared/ZelvikString.h"

#include <cerrno>
#include <sys/stat.h>

OpenPanelListing listFolderForOpenPanel(const QString &folder, const QStringList &extensions)
{
    OpenPanelListing listing;
    listing.folder = folder;
    const std::optional<QStringList> names = ZFileManager::directoryContentsAtPath(folder);
    if (!names) {
        // errno is read at once, before another call can overwrite it.
        listing.failure = qt_error_string(errno);
        return listing;
    }
    for (const QString &name : *names) {
        if (name.startsWith(u'.'))
            continue;
        // A link is shown as what it leads to; a broken one is left out.
        const std::optional<struct stat> status = FileSystemName::status(pathInFolder(folder, name));
        if (!status)
            continue;
        // The extensions are tested for files only, so every visible folder stays reachable.
        // Anything that is not a directory counts as a file.
        if (S_ISDIR(status->st_mode))
            listing.folders.append(name);
        else if (extensions.isEmpty() || ZString::hasAnyExtension(name, extensions))
            listing.files.append(name);
    }
    ZFileManager::sortDirectoryContents(listing.folders);
    ZFileManager::sortDirectoryContents(listing.files);
    return listing;
}
