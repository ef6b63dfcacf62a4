// Files dragged onto the movie view: the drag is classified when it enters
// (movies, subtitles, playlist rows or nothing to drop), a border shows
// while something can be dropped, Alt switches between opening and adding,
// Ctrl shows or hides the playlist window, a drag resting for a second
// raises the window, and the drop hands the paths to the controller.
//
// Opening is offered as a link and adding as a copy: neither lets the
// file manager take the files away, as a move would.
#include "ZMovieView.h"

#include "Shared/ZelvikFunctions.h"
#include "ZMovieViewDelegate.h"
#include "ZMovieViewLayer.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>

namespace {

constexpr float draggingBorderWidth = 10.0f;
constexpr int draggingActivationMs = 1000;
constexpr int openAfterDropMs = 10;

}

Qt::DropAction ZMovieView::dragOperation() const
{
    switch (_dragAction) {
    case ZDragActionOpenMovies:
    case ZDragActionSubtitles: return Qt::LinkAction;
    case ZDragActionAddMovies:
    case ZDragActionAddSubtitles: return Qt::CopyAction;
    default: return Qt::IgnoreAction;
    }
}

void ZMovieView::setDraggingVisualEffectEnabled(bool enabled)
{
    _rootLayer->setBorderWidth(enabled ? draggingBorderWidth : 0);
}

void ZMovieView::answerDrag(QDropEvent *event) const
{
    const Qt::DropAction operation = dragOperation();
    if (operation == Qt::IgnoreAction) {
        event->ignore();
        return;
    }
    event->setDropAction(operation);
    event->accept();
}

void ZMovieView::dragEnterEvent(QDragEnterEvent *event)
{
    // A capture dragged out of this view is not dropped back on it.
    if (event->source() == this) {
        event->ignore();
        return;
    }
    _dragAction = dragActionFromPasteboard(event->mimeData(), true);
    if (_dragAction == ZDragActionNone) {
        event->ignore();
        return;
    }
    setDraggingVisualEffectEnabled(true);
    _draggingTimer.start(draggingActivationMs);
    // The enter is taken even for rows, which cannot be dropped, so that the
    // view hears of the moves and the leave.
    event->setDropAction(dragOperation() == Qt::IgnoreAction ? Qt::LinkAction : dragOperation());
    event->accept();
}

void ZMovieView::draggingTimerElapsed()
{
    if (_dragAction == ZDragActionNone)
        return;
    QWidget *topLevel = window();
    topLevel->raise();
    if (_activateOnDragging)
        topLevel->activateWindow();
}

void ZMovieView::dragMoveEvent(QDragMoveEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ControlModifier) {
        if (_delegate) {
            if (_delegate->playlistWindowVisible())
                _delegate->hidePlaylistWindow();
            else
                _delegate->showPlaylistWindow();
        }
    } else if (modifiers & Qt::AltModifier) {
        if (_dragAction == ZDragActionOpenMovies)
            _dragAction = ZDragActionAddMovies;
        else if (_dragAction == ZDragActionSubtitles)
            _dragAction = ZDragActionAddSubtitles;
    } else if (_dragAction == ZDragActionAddMovies) {
        _dragAction = ZDragActionOpenMovies;
    } else if (_dragAction == ZDragActionAddSubtitles) {
        _dragAction = ZDragActionSubtitles;
    }
    answerDrag(event);
}

void ZMovieView::dragLeaveEvent(QDragLeaveEvent *event)
{
    _dragAction = ZDragActionNone;
    setDraggingVisualEffectEnabled(false);
    event->accept();
}

void ZMovieView::dropEvent(QDropEvent *event)
{
    const QStringList paths = draggedFilePaths(event->mimeData());
    const int kind = _dragAction;
    answerDrag(event);
    concludeDrag();
    if (!event->isAccepted() || !_delegate || paths.isEmpty()) {
        event->ignore();
        return;
    }
    switch (kind) {
    case ZDragActionOpenMovies:
        // The drop finishes before the movie opens.
        QTimer::singleShot(openAfterDropMs, this, [this, paths] {
            if (_delegate)
                _delegate->openFiles(paths);
        });
        break;
    case ZDragActionAddMovies: _delegate->addFiles(paths); break;
    case ZDragActionSubtitles: _delegate->openSubtitleFiles(paths); break;
    case ZDragActionAddSubtitles: _delegate->addSubtitleFiles(paths); break;
    default: break;
    }
}

void ZMovieView::surfaceDragEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter: dragEnterEvent(static_cast<QDragEnterEvent *>(event)); break;
    case QEvent::DragMove: dragMoveEvent(static_cast<QDragMoveEvent *>(event)); break;
    case QEvent::DragLeave: dragLeaveEvent(static_cast<QDragLeaveEvent *>(event)); break;
    case QEvent::Drop: dropEvent(static_cast<QDropEvent *>(event)); break;
    default: break;
    }
}

void ZMovieView::concludeDrag()
{
    _dragAction = ZDragActionNone;
    if (_delegate && _delegate->playlistWindowVisible())
        _delegate->hidePlaylistWindow();
    setDraggingVisualEffectEnabled(false);
}
