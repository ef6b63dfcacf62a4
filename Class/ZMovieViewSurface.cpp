/*
 * Passes what an OpenGL window receives on to the movie view given at construction, held by
 * reference and so required to outlive the window's use of it. GL callbacks become direct calls,
 * input events go through toView, and drag and drop is picked out in event() before the base class
 * sees it.
 */
#include "ZMovieViewSurface.h"

#include "ZMovieView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

ZMovieViewSurface::ZMovieViewSurface(ZMovieView &view) : QOpenGLWindow(NoPartialUpdate), _view(view)
{
}

void ZMovieViewSurface::initializeGL()
{
    _view.initializeGL();
}

void ZMovieViewSurface::resizeGL(int, int)
{
    _view.resizeGL();
}

void ZMovieViewSurface::paintGL()
{
    _view.paintGL();
}

void ZMovieViewSurface::toView(QEvent *event)
{
    // Delivered synchronously as the same object, so the view's accept or ignore stays on the
    // event.
    QCoreApplication::sendEvent(&_view, event);
}

void ZMovieViewSurface::keyPressEvent(QKeyEvent *event)
{
    toView(event);
}

void ZMovieViewSurface::mousePressEvent(QMouseEvent *event)
{
    toView(event);
}

void ZMovieViewSurface::mouseMoveEvent(QMouseEvent *event)
{
    toView(event);
}

void ZMovieViewSurface::mouseDoubleClickEvent(QMouseEvent *event)
{
    toView(event);
}

void ZMovieViewSurface::wheelEvent(QWheelEvent *event)
{
    toView(event);
}

bool ZMovieViewSurface::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        _view.surfaceDragEvent(event);
        return true;
    default:
        return QOpenGLWindow::event(event);
    }
}
