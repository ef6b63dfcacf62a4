#pragma once
// Draws the "movie" column of the playlist window: the movie's name with
// its icon on the first line, then the names of its subtitle files (or "No
// Subtitle File"), each with its icon, names truncated in the middle.
#include "Playlist/PlaylistItem.h"

#include <QStyledItemDelegate>

class PlaylistTableModel;

class PlaylistMovieCell : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit PlaylistMovieCell(const PlaylistTableModel &model, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The lines of a row: the movie's and one per subtitle file, at least two.
    static int lineCount(int subtitleCount) { return subtitleCount <= 1 ? 2 : subtitleCount + 1; }

private:
    struct Look {
        bool highlighted;
        bool active;
        QPalette palette;
    };
    void drawMovieURL(QPainter &painter, const QUrl &url, const QRectF &rect, const Look &look) const;
    void drawSubtitleURLs(QPainter &painter, const QList<QUrl> &urls, const QRectF &rect, const Look &look) const;
    void drawURL(QPainter &painter, const QUrl &url, const QRectF &rect, bool isSubtitle, const Look &look) const;
    void drawString(QPainter &painter, const QString &text, const QRectF &rect, bool isSubtitle,
                    const Look &look) const;
    void drawIcon(QPainter &painter, const QIcon &icon, const QRectF &rect) const;

    const PlaylistTableModel &_model;
};
