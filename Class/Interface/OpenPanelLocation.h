#pragma once
// The open panel's location field: the path it shows is the folder's path
// for the eye, and the text the user leaves or types there is read back as
// a path. Pure functions.
#include <QString>

// The path the location text names, taken from folder (the folder shown)
// when relative. Its leading elements that still read as the shown folder's
// elements are that folder's own (a name that is not UTF-8 shows U+FFFD, and
// is kept by its true bytes while the user edits what follows it).
QString pathOfLocationText(const QString &text, const QString &folder);

// The folder holding path; "/" itself for "/".
QString parentFolder(const QString &path);
