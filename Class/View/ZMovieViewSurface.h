#pragma once
// The OpenGL window the movie view draws in, embedded in the view as a
// native child window. Its drawing goes straight to its own surface and is
// shown by one buffer swap: the other widgets of the view's window are not
// composed with OpenGL along with it, and their repaints cost it nothing.
// Its input goes to the view, and so do its exposures. Without an OpenGL
// context that can be made current (a window system without OpenGL) it
// draws nothing, and tells the view.
#include <QOpenGLWindow>

#include <optional>

class ZMovieView;

class ZMovieViewSurface : public QOpenGLWindow {
public:
    explicit ZMovieViewSurface(ZMovieView &view);

protected:
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    // Drags over the surface go to the view; paints need the context.
    bool event(QEvent *event) override;

private:
    void toView(QEvent *event);
    bool canDraw();

    ZMovieView &_view;
    std::optional<bool> _canDraw;   // whether the context could be made current
};
