#pragma once
// The OpenGL window the movie view draws in, embedded in the view as a
// native child window. Its drawing goes straight to its own surface and is
// shown by one buffer swap: the other widgets of the view's window are not
// composed with OpenGL along with it, and their repaints cost it nothing.
// Its input goes to the view, and so do its exposures. It paints when asked
// or exposed, and the view shows the drawing (its buffer swap, which may be
// done off the window's thread). Without an OpenGL context that can be made
// current (a window system without OpenGL) it draws nothing, and tells the
// view.
#include <QOpenGLWindow>

#include <optional>

class GLContextLoan;
class ZMovieView;

class ZMovieViewSurface : public QOpenGLWindow {
public:
    explicit ZMovieViewSurface(ZMovieView &view);

    // The loan of the surface's context the view makes (none before it
    // makes one and once it has ended it): while the context is lent the
    // surface does not draw, and it waits for the context before it goes.
    void setContextLoan(GLContextLoan *loan) { _contextLoan = loan; }
    // A paint asked while the context was lent is asked again.
    void paintIfWaiting();
    // Its native window is being destroyed (the loan's return is waited for).
    bool isBeingDestroyed() const { return _beingDestroyed; }

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void exposeEvent(QExposeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // Drags over the surface go to the view; paints need the context, and
    // wait while the view has lent it.
    bool event(QEvent *event) override;

private:
    void toView(QEvent *event);
    bool canDraw();
    // Draws the view's tree and has the view show it: unlike a paint of
    // QOpenGLWindow, it does not swap the buffers here.
    void paint();

    ZMovieView &_view;
    GLContextLoan *_contextLoan = nullptr;
    std::optional<bool> _canDraw;   // whether the context could be made current
    bool _paintWaiting = false;     // asked while the context was lent
    bool _beingDestroyed = false;
};
