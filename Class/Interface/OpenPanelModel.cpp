/*
 * Serves one folder listing to a Qt view as a single flat list. Rows below the folder count index
 * the folders and the later ones the files; name() makes that split for both data() and path().
 * setListing replaces the whole listing at once.
 */
#include "Interface/OpenPanelModel.h"

#include "Platform/FileSystemName.h"
#include "Platform/FolderPath.h"

#include <QApplication>
#include <QStyle>

OpenPanelModel::OpenPanelModel(bool filesChoosable, QObject *parent)
    : QAbstractListModel(parent),
      _filesChoosable(filesChoosable),
      _folderIcon(QApplication::style()->standardIcon(QStyle::SP_DirIcon)),
      _fileIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon))
{
}

void OpenPanelModel::setListing(OpenPanelListing listing)
{
    // The swap sits between the two reset calls, so views drop their old indexes and selection
    // instead of pointing into the former listing.
    beginResetModel();
    _listing = std::move(listing);
    endResetModel();
}

const QString &OpenPanelModel::name(int row) const
{
    // With 3 folders, row 4 is files[1]. The row must lie within rowCount().
    return isFolder(row) ? _listing.folders[row] : _listing.files[row - _listing.folders.size()];
}

QString OpenPanelModel::path(int row) const
{
    // Built from the stored name, not the displayed one, which may have lost bytes.
    return pathInFolder(_listing.folder, name(row));
}

int OpenPanelModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_listing.folders.size() + _listing.files.size());
}

QVariant OpenPanelModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return FileSystemName::displayed(name(index.row()));
    if (role == Qt::DecorationRole)
        return isFolder(index.row()) ? _folderIcon : _fileIcon;
    return {};
}

Qt::ItemFlags OpenPanelModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (!isFolder(index.row()) && !_filesChoosable)
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}
