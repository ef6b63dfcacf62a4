#include "ZMovieViewSurface.h"

#include "GLContextLoan.h"
#include "ZMovieView.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPlatformSurfaceEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include <utility>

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

void ZMovieViewSurface::paint()
{
    // The view draws again when the context comes back.
    if (_contextLoan && _contextLoan->isLent()) {
        _paintWaiting = true;
        return;
    }
    if (!canDraw())
        return;
    makeCurrent();
    _view.paintGL();
    _view.presentFrame();
}

void ZMovieViewSurface::paintIfWaiting()
{
    if (std::exchange(_paintWaiting, false))
        update();
}

void ZMovieViewSurface::exposeEvent(QExposeEvent *)
{
    if (isExposed())
        paint();
}

void ZMovieViewSurface::toView(QEvent *event)
{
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

// QOpenGLWindow makes its context at its first resize or paint and then
// paints in it without looking whether it could make it: it would crash.
// The context is tried once, made first when no resize has made it.
bool ZMovieViewSurface::canDraw()
{
    if (!_canDraw) {
        if (!context()) {
            QResizeEvent resize(size(), size());
            QOpenGLWindow::resizeEvent(&resize);
        }
        _canDraw = context() && context()->makeCurrent(this);
        if (!*_canDraw)
            _view.drawingUnavailable();
    }
    return *_canDraw;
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
    case QEvent::Expose:
        _view.surfaceExposed(isExposed());
        return QOpenGLWindow::event(event);
    case QEvent::UpdateRequest:
    case QEvent::Paint:
        paint();
        return true;
    case QEvent::PlatformSurface:
        // The window frees what it made in the context.
        if (_contextLoan && static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
                                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed) {
            _beingDestroyed = true;
            _contextLoan->waitForReturn();
            _beingDestroyed = false;
        }
        return QOpenGLWindow::event(event);
    default:
        return QOpenGLWindow::event(event);
    }
}
