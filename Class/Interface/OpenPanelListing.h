#pragma once
// What the open panel shows of one folder: its folders and its files, each
// group in the order of the program's other folder listings, hidden entries
// (names beginning with ".") left out. Names are read by the program's own
// listing, so those that are not UTF-8 are kept (as FileSystemName carries
// them). Pure; made on a worker thread, a large folder taking its time there.
#include <QString>
#include <QStringList>

struct OpenPanelListing {
    QString folder;
    QStringList folders;
    QStringList files;
    // Why the folder could not be read (the system's reason); empty when it was.
    QString failure;
};

// The folder's entries; files only those with one of the extensions (any
// case), every file when extensions is empty.
OpenPanelListing listFolderForOpenPanel(const QString &folder, const QStringList &extensions);
