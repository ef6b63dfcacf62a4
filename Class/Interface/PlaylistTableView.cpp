/*
 * Turns mouse, key and drag events of the playlist table into signals and calls to three functions
 * set by its owner. dropPlace() maps a point to a row and a kind of drop; answerDrag() passes that
 * to validateDrop and answers the event, both while a drag moves and again when it drops. Only a
 * drop that passes goes on to acceptDrop. The table itself changes no rows.
 */
#include "Interface/PlaylistTableView.h"

#include <QDrag>
#include <algorithm>
#include <QDragEnterEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>

PlaylistTableView::PlaylistTableView(QWidget *parent) : HUDTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(true);
    setShowGrid(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
}

std::set<int> PlaylistTableView::selectedRowSet() const
{
    std::set<int> rows;
    if (selectionModel())
        for (const QModelIndex &index : selectionModel()->selectedRows())
            rows.insert(index.row());
    return rows;
}

std::pair<int, PlaylistDrop> PlaylistTableView::dropPlace(const QPoint &point) const
{
    const int row = rowAt(point.y());
    // Below the last row, or in an empty table, the drop goes to the end of the list.
    if (row < 0)
        return {model() ? model()->rowCount() : 0, PlaylistDrop::BetweenRows};
    const int top = rowViewportPosition(row);
    const int height = rowHeight(row);
    // The edges of a row, a quarter of its height each (at most 8 pixels),
    // drop between rows; its middle onto it.
    const int edge = std::clamp(height / 4, 1, 8);
    // A row 20 pixels high has edges of 5: offsets 0 to 4 drop before it, 5 to 14 onto it, 15 to
    // 19 before the next row. At a height of 40 the edges stop at 8.
    if (point.y() < top + edge)
        return {row, PlaylistDrop::BetweenRows};
    if (point.y() >= top + height - edge)
        return {row + 1, PlaylistDrop::BetweenRows};
    return {row, PlaylistDrop::OntoRow};
}

void PlaylistTableView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit rowDoubleClicked(rowAt(event->position().toPoint().y()));
}

void PlaylistTableView::keyPressEvent(QKeyEvent *event)
{
    // A held key falls through to the base class, so one long press cannot remove item after item.
    if (!event->isAutoRepeat() && (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)) {
        emit deleteKeyPressed();
        return;
    }
    HUDTableView::keyPressEvent(event);
}

void PlaylistTableView::startDrag(Qt::DropActions)
{
    const std::set<int> rows = selectedRowSet();
    // Without a selection or a writer there is nothing to carry, so no drag begins.
    if (rows.empty() || !writeRows)
        return;
    auto *drag = new QDrag(this);
    // The drag takes ownership of the data that writeRows returns.
    drag->setMimeData(writeRows(rows));
    drag->exec(Qt::MoveAction);
}

bool PlaylistTableView::answerDrag(QDropEvent *event)
{
    const auto [row, drop] = dropPlace(event->position().toPoint());
    const Qt::DropAction action =
        validateDrop ? validateDrop(event->mimeData(), row, drop) : Qt::IgnoreAction;
    if (action == Qt::IgnoreAction) {
        event->ignore();
        return false;
    }
    // The validator's action replaces the proposed one, so the drag's source learns what will
    // really be done.
    event->setDropAction(action);
    event->accept();
    return true;
}

void PlaylistTableView::dragEnterEvent(QDragEnterEvent *event)
{
    // Entering is accepted for any data: the place decides in the moves.
    event->acceptProposedAction();
}

void PlaylistTableView::dragMoveEvent(QDragMoveEvent *event)
{
    answerDrag(event);
}

void PlaylistTableView::dragLeaveEvent(QDragLeaveEvent *event)
{
    event->accept();
}

void PlaylistTableView::dropEvent(QDropEvent *event)
{
    // The drop is validated afresh rather than relying on the last move's answer.
    if (!answerDrag(event))
        return;
    const auto [row, drop] = dropPlace(event->position().toPoint());
    if (!acceptDrop || !acceptDrop(event->mimeData(), row, drop))
        event->ignore();
}
