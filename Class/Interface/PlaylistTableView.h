#pragma once
// The playlist window's table: HUD look, rows dragged out under the private
// row type, drops classified as between rows or onto a row, double clicks
// and the delete keys reported to its controller.
#include "Interface/HUDWindow.h"

#include <Qt>

#include <functional>
#include <set>

class QMimeData;

// Where a drop lands: before the row (between rows; the row may be the
// count, the end), or onto the row.
enum class PlaylistDrop { BetweenRows, OntoRow };

class PlaylistTableView : public HUDTableView {
    Q_OBJECT
public:
    explicit PlaylistTableView(QWidget *parent = nullptr);

    // The controller's side of dragging and dropping.
    std::function<QMimeData *(const std::set<int> &rows)> writeRows;
    std::function<Qt::DropAction(const QMimeData *, int row, PlaylistDrop)> validateDrop;
    std::function<bool(const QMimeData *, int row, PlaylistDrop)> acceptDrop;

    // The drop place of a point of the viewport.
    std::pair<int, PlaylistDrop> dropPlace(const QPoint &point) const;
    std::set<int> selectedRowSet() const;

signals:
    // The row under a double click; -1 below the last row.
    void rowDoubleClicked(int row);
    // Delete or forward Delete, not a key repeat.
    void deleteKeyPressed();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool answerDrag(QDropEvent *event);
};
