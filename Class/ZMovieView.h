#pragma once
// The movie's display surface and the message surface of the application:
// an OpenGL view drawing the layer tree (the movie layer of the open movie's
// engine, the logo while no movie plays, the message, error and subtitle
// layers above). While the movie layer plays it is asked at every display
// refresh, stamped with the host clock, for a new picture; the view draws
// only when a layer has something new. The tree is drawn in an OpenGL window
// embedded in the view (ZMovieViewSurface), each drawing one buffer swap.
// The host clock is the system's; tests pass one of their own.
#include "Platform/DisplayLink.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ZError.h"

#include <QImage>
#include <QSurfaceFormat>
#include <QWidget>
#include <QTimer>

#include <memory>
#include <optional>

class LayerRenderer;
class QOpenGLContext;
class ZMovie;
class ZMovieLayer;
class ZMovieOSDLayer;
class ZMovieViewDelegate;
class ZMovieViewLayer;
class ZMovieViewSurface;

class ZMovieView : public QWidget {
    Q_OBJECT
public:
    explicit ZMovieView(QWidget *parent = nullptr, HostClock &clock = HostClock::system());
    ~ZMovieView() override;

    void setDelegate(ZMovieViewDelegate *delegate) { _delegate = delegate; }

    // The movie shown, not owned: the owner hands the view none before it
    // lets the movie go.
    ZMovie *movie() const { return _movie; }
    // Shows the movie through a new movie layer of its engine (none for a
    // movie of another class, or for no movie).
    void setMovie(ZMovie *movie);
    // Installs a movie layer as setMovie does for a movie's engine.
    void setMovieLayer(const std::shared_ptr<ZMovieLayer> &layer);

    void redisplay();

    // The context and format of the OpenGL frame layer; none for other layers.
    QOpenGLContext *openGLContext() const;
    std::optional<QSurfaceFormat> pixelFormat() const;

    // Draws the tree now and returns the picture drawn, without showing it;
    // a null image before the view's surface is first shown.
    QImage grabFramebuffer();

    // Pictures shown per second, counted over the last second or more.
    float currentFps() const;

    void showLogo();
    void hideLogo();

    void setMessage(const QString &message);
    void setError(const std::optional<ZError> &error, const QString &info = QString());
    float messageHideInterval() const { return _messageHideInterval; }
    void setMessageHideInterval(float seconds) { _messageHideInterval = seconds; }

    int viewDragAction() const { return _viewDragAction; }
    void setViewDragAction(int action) { _viewDragAction = action; }

    ZMovieViewLayer *rootLayer() const { return _rootLayer.get(); }
    DisplayLink &displayLink() { return _displayLink; }

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

signals:
    // A drawing of the view has been shown (one buffer swap).
    void frameSwapped();

private:
    friend class ZMovieViewSurface;
    // Called by the surface with its context current.
    void initializeGL();
    void resizeGL();
    void paintGL();
    void paintLayers();

    void displayRefresh(uint64_t hostTime);
    void countShownPictures(uint64_t hostTime);
    void releaseGL();
    void hideMessage();
    void screenChanged();

    HostClock &_clock;
    ZMovieViewDelegate *_delegate = nullptr;
    uint32_t _displayID = 0;
    std::unique_ptr<ZMovieViewLayer> _rootLayer;
    std::shared_ptr<ZMovieOSDLayer> _messageLayer;
    std::shared_ptr<ZMovieOSDLayer> _errorLayer;
    ZMovie *_movie = nullptr;

    float _messageHideInterval = 2.0f;
    QTimer _messageHideTimer;
    int _viewDragAction = 0;

    float _currentFps = 0;
    double _lastFpsCheckTime = 0;
    double _fpsElapsedTime = 0;
    int _fpsFrameCount = 0;
    uint64_t _picturesCounted = 0;   // the movie layer's count at the last check
    double _lastPictureTime = 0;     // host seconds of the last drawing with a new picture

    DisplayLink _displayLink;
    std::unique_ptr<LayerRenderer> _renderer;
    ZMovieViewSurface *_surface;   // owned by its container, a child of the view
    bool _screenConnected = false;
};
