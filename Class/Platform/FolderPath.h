#pragma once
// Paths of entries named by the file system. QDir::filePath and
// QFileInfo take a name beginning with ":" for one of Qt's resources, so a
// file called ":clip.avi" would be looked for in the resources or the
// working folder; these join by plain text instead.
#include <QString>

// The path of the entry `name` inside `folder`; `name` is one path element.
QString pathInFolder(const QString &folder, const QString &name);

// The working folder, its bytes carried whatever their encoding.
QString workingFolder();

// `path` itself when it is absolute, else taken from the working folder.
QString absolutePathFromWorkingFolder(const QString &path);
