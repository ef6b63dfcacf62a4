/*
 * Presents the playlist to the table view without keeping a copy: each query reads the playlist as
 * it stands. item() is the common gate, turning a row into an item or nothing, and data() and
 * playingImageName() go through it. Because the view is not told of edits, reloadData() has to
 * follow a change of the playlist.
 */
#include "Interface/PlaylistTableModel.h"

#include "Platform/FileSystemName.h"
#include "Platform/ImageLoader.h"

PlaylistTableModel::PlaylistTableModel(Playlist &playlist, std::function<bool()> moviePlays, QObject *parent)
    : QAbstractTableModel(parent), _playlist(playlist), _moviePlays(std::move(moviePlays))
{
}

int PlaylistTableModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : _playlist.count();
}

int PlaylistTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

PlaylistItemPtr PlaylistTableModel::item(int row) const
{
    if (row < 0 || row >= _playlist.count())
        return nullptr;
    return _playlist.itemAtIndex(row);
}

QString PlaylistTableModel::playingImageName(int row) const
{
    const PlaylistItemPtr rowItem = item(row);
    // The missing item is ruled out first, so that it cannot match an empty current item.
    if (!rowItem || rowItem != _playlist.currentItem())
        return QString();
    return _moviePlays() ? QStringLiteral("PlaylistPlaying") : QStringLiteral("PlaylistCurrent");
}

QVariant PlaylistTableModel::data(const QModelIndex &index, int role) const
{
    const PlaylistItemPtr rowItem = item(index.row());
    if (!rowItem)
        return {};
    if (index.column() == PlayingColumn && role == Qt::DecorationRole) {
        const QString name = playingImageName(index.row());
        return name.isEmpty() ? QVariant() : QVariant(loadNamedPixmap(name));
    }
    if (index.column() == MovieColumn && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return FileSystemName::displayedFileName(rowItem->movieURL());
    return {};
}

Qt::ItemFlags PlaylistTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

void PlaylistTableModel::reloadData()
{
    // A reset makes attached views drop their selection and indexes, so a caller that wants rows
    // selected must select them afterwards.
    beginResetModel();
    endResetModel();
}
