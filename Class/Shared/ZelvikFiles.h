#pragma once
// File-system listing with the visibility rules of the folder browsers.
// Safe on any thread.
#include <QString>
#include <QStringList>
#include <optional>

namespace ZFileManager {

// The names of every entry of the folder (hidden ones included), ordered by
// ZString::caseInsensitiveNumericCompare; nothing when it cannot be read.
std::optional<QStringList> sortedDirectoryContentsAtPath(const QString &path);
// The same names in the order the folder gives them, and the sort that puts
// them in the order above: reading and sorting can run on different threads.
std::optional<QStringList> directoryContentsAtPath(const QString &path);
void sortDirectoryContents(QStringList &names);

// False for a missing entry, a name beginning with ".", a path ending in
// ".app", a name listed in the hidden-names file and the system folders
// "/Network", "/automount", "/etc", "/tmp" and "/var". *isDirectory (may be
// null) tells whether the entry is a folder.
bool isVisibleFile(const QString &path, bool *isDirectory);

// The destination of a symbolic link as stored in it; nothing otherwise.
std::optional<QString> pathContentOfLinkAtPath(const QString &path);

// The file of hidden names, one a line ("/.hidden"); tests point it elsewhere.
QString hiddenListPath();
void setHiddenListPath(const QString &path);

}
