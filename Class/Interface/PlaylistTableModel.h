#pragma once
// The playlist window's rows: one per item of the playlist, in two columns,
// "playing" (the current item's mark) and "movie" (drawn by
// PlaylistMovieCell from the row's item).
#include "Playlist/Playlist.h"

#include <QAbstractTableModel>

#include <functional>

class PlaylistTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { PlayingColumn = 0, MovieColumn = 1 };

    // moviePlays: whether a movie is open with a non-zero rate.
    PlaylistTableModel(Playlist &playlist, std::function<bool()> moviePlays, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The item of a row; none outside the list.
    PlaylistItemPtr item(int row) const;
    // "PlaylistPlaying" for the current item while a movie plays,
    // "PlaylistCurrent" for it otherwise, empty for other rows.
    QString playingImageName(int row) const;
    // The rows are read again from the playlist.
    void reloadData();

private:
    Playlist &_playlist;
    std::function<bool()> _moviePlays;
};
