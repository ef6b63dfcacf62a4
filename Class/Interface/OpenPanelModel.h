#pragma once
// The open panel's rows: the folders of the listed folder, then its files,
// each shown by its name for the eye (a byte that is not UTF-8 as U+FFFD).
// In a panel that chooses folders the files are shown greyed, not choosable.
#include "Interface/OpenPanelListing.h"

#include <QAbstractListModel>
#include <QIcon>

class OpenPanelModel : public QAbstractListModel {
    Q_OBJECT
public:
    OpenPanelModel(bool filesChoosable, QObject *parent = nullptr);

    void setListing(OpenPanelListing listing);
    const OpenPanelListing &listing() const { return _listing; }

    bool isFolder(int row) const { return row < _listing.folders.size(); }
    // The row's path as FileSystemName carries it.
    QString path(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    const QString &name(int row) const;

    OpenPanelListing _listing;
    bool _filesChoosable;
    QIcon _folderIcon;
    QIcon _fileIcon;
};
