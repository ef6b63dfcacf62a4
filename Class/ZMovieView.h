#pragma once
// The movie's display surface and the message surface of the application:
// an OpenGL view drawing the layer tree (the movie layer of the open movie's
// engine, the logo while no movie plays, the message, error and subtitle
// layers above). While the movie layer plays it is drawn at every display
// refresh, each stamped with the host clock; otherwise on request. The host
// clock is the system's; tests pass one of their own.
#include "Platform/DisplayLink.h"
#include "Platform/NotificationCenter.h"
#include "Platform/ZError.h"

#include <QOpenGLWidget>
#include <QTimer>

#include <memory>
#include <optional>

class LayerRenderer;
class ZMovie;
class ZMovieLayer;
class ZMovieOSDLayer;
class ZMovieViewDelegate;
class ZMovieViewLayer;

class ZMovieView : public QOpenGLWidget {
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

    void redisplay() { update(); }

    // The context and format of the OpenGL frame layer; none for other layers.
    QOpenGLContext *openGLContext() const;
    std::optional<QSurfaceFormat> pixelFormat() const;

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
    void initializeGL() override;
    void resizeGL(int width, int height) override;
    void paintGL() override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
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
    std::optional<uint64_t> _refreshTime;   // stamp of the refresh waiting to be drawn
    std::unique_ptr<LayerRenderer> _renderer;
    bool _screenConnected = false;
};
