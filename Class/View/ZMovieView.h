#pragma once
// The movie's display surface and the message surface of the application:
// an OpenGL view drawing the layer tree (the movie layer of the open movie's
// engine, the logo while no movie plays, the message, error and subtitle
// layers above). While the movie layer plays it is asked at every display
// refresh, stamped with the host clock, for a new picture; the view draws
// only when a layer has something new. The tree is drawn in an OpenGL window
// embedded in the view (ZMovieViewSurface), each drawing one buffer swap,
// done off the window's thread where the driver allows.
// The host clock is the system's; tests pass one of their own.
#include "View/MoviePictureControls.h"
#include "Platform/DisplayLink.h"
#include "Platform/NotificationCenter.h"
#include "Platform/WorkerThread.h"
#include "Platform/ZError.h"
#include "Shared/ZAttributedString.h"
#include "Subtitle/ZSubtitle.h"
#include "View/SubtitleAttributes.h"
#include "View/ColorControls.h"
#include "View/PictureGeometry.h"

#include <QImage>
#include <QPointer>
#include <QSurfaceFormat>
#include <QWidget>
#include <QTimer>

#include <QTemporaryDir>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class GLContextLoan;
class LayerRenderer;
class OSDTextWorker;
class QOpenGLContext;
class ZMovie;
class ZMovieLayer;
class ZMovieOSD;
class ZMovieOSDLayer;
class ZMovieViewDelegate;
class ZMovieViewLayer;
class ZMovieViewSurface;

class ZMovieView : public QWidget, public MoviePictureControls {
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

    // The sizes of the pictures a movie about to be shown will give (its
    // video tracks'): their textures are made ahead, off the window's thread,
    // and before the first movie the picture shader is built.
    void preparePictureSizes(const std::vector<QSize> &sizes);

    // The context and format of the OpenGL frame layer; none for other layers.
    QOpenGLContext *openGLContext() const;
    std::optional<QSurfaceFormat> pixelFormat() const;

    // Draws the tree now and returns the picture drawn, without showing it;
    // a null image before the view's surface is first shown.
    QImage grabFramebuffer();

    // Pictures shown per second, counted over the last second or more.
    float currentFps() const;

    // Whether the pictures the view takes will be on the screen: it is
    // shown, its window is not minimised, the window system has not hidden
    // its surface since it was exposed, and it can draw. The movie is told
    // (ZMovie::setDisplayShowsPictures), so that its sound waits for a
    // picture only when one is to be shown.
    bool showsPictures() const;

    void showLogo();
    void hideLogo();

    // Messages and errors, and the subtitles of the one shown track, over
    // the picture (ZMovieView_Subtitle.cpp). The text of a message or an
    // error is rendered on a worker and shows a moment later, when its
    // image is there. A message shows for the hide interval after the last
    // one is seen; an error stays until the next setError.
    void setMessage(const QString &message);
    void setAttributedMessage(const ZAttributedString &message);
    // The URL's last path component, and "(info)" in grey after it.
    void setMessageWithURL(const QUrl &url, const QString &info = QString());
    void setError(const std::optional<ZError> &error, const QString &info = QString());
    float messageHideInterval() const { return _messageHideInterval; }
    void setMessageHideInterval(float seconds) { _messageHideInterval = seconds; }
    // A message is shown, or being rendered to be shown.
    bool isMessageShown() const;

    const ZSubtitlePtr &subtitle() const { return _subtitle; }
    // Shows the enabled track unless one is shown already, and starts its
    // render thread; the removals stop it.
    void addSubtitle(const ZSubtitlePtr &track);
    void removeSubtitle(const ZSubtitlePtr &track);
    void removeAllSubtitles();
    bool subtitleVisible() const { return _subtitleVisible; }
    void setSubtitleVisible(bool visible);
    // Times on the subtitle's clock (the movie's plus the sync) of the
    // previous and next cue: 0 and the duration when there is none.
    float prevSubtitleTime();
    float nextSubtitleTime();
    void getSubtitleAttributes(SubtitleAttributes &attributes) const;
    void setSubtitleAttributes(const SubtitleAttributes &attributes);
    // The letter box below the picture, in lines: 0 to 3 chosen, or 100 for
    // as many as the screen leaves free (at most the maximum of lines).
    int letterBoxHeight() const { return _letterBoxHeight; }
    void setLetterBoxHeight(int lines);
    void setAutoLetterBoxHeightMaxLines(int lines);
    float subtitleScreenMargin() const { return _subtitleScreenMargin; }
    void setSubtitleScreenMargin(float points);
    bool isSubtitleInLetterBox() const { return _subtitleInLBOX; }
    ZMovieOSD &subtitleOSD() const { return *_subtitleOSD; }
    ZMovieOSD &messageOSD() const { return *_messageOSD; }
    ZMovieOSD &errorOSD() const { return *_errorOSD; }

    int viewDragAction() const { return _viewDragAction; }
    void setViewDragAction(int action) { _viewDragAction = action; }

    // Files dropped on the view (ZMovieView_Drop.cpp). The drop kind of the
    // drag over the view (ZDragAction), 0 without one; the operation it
    // offers; the border shown meanwhile. A drag resting a second raises
    // the window, and with "ActivateOnDragging" activates it.
    int dragAction() const { return _dragAction; }
    Qt::DropAction dragOperation() const;
    void setDraggingVisualEffectEnabled(bool enabled);
    void setActivateOnDragging(bool activate) { _activateOnDragging = activate; }
    bool activateOnDragging() const { return _activateOnDragging; }
    bool isDraggingTimerActive() const { return _draggingTimer.isActive(); }
    void draggingTimerElapsed();
    // A drag over the picture's surface, handed straight to the handlers
    // below: sent to the view as an event, it would go to the surface's
    // container, which hands it back to the surface, without end.
    void surfaceDragEvent(QEvent *event);

    // Picture geometry: the rectangle the picture is drawn in (view points,
    // origin at the bottom left), recomputed from the movie's size, the
    // bounds, the letter box and the full-screen choices.
    QRectF movieRect() const { return _movieRect; }
    void updateMovieRect(bool redisplay);
    QRectF calcMovieRectForBoundingRect(const QRectF &rect) const;
    int fullScreenFill() const { return _geometry.fill; }
    void setFullScreenFill(int fill) { _geometry.fill = fill; }
    float fullScreenUnderScan() const { return _geometry.underScan; }
    void setFullScreenUnderScan(float percent) { _geometry.underScan = percent; }
    void setFullScreenMovieSize(const QSizeF &size);
    // The subtitle lines kept free under the picture; recomputes the
    // rectangle. The letter box of the shown subtitles is set again at each
    // change of their lines, font, position or screen margin.
    void setLetterBox(const PictureGeometry::LetterBox &letterBox);

    // Colour controls of the whole view, clamped to their ranges and rounded
    // to hundredths.
    float brightness() const override { return _colorControls.brightness; }
    float saturation() const override { return _colorControls.saturation; }
    float contrast() const override { return _colorControls.contrast; }
    float hue() const { return _colorControls.hue; }
    void setBrightness(float value) override;
    void setSaturation(float value) override;
    void setContrast(float value) override;
    void setHue(float value);
    // The half-turn flips: NO turns the view, YES restores it; the new turn
    // replaces the other one.
    void turnVideoTopWithValue(bool value) override;
    void turnVideoRightWithValue(bool value) override;
    PictureFlip pictureFlip() const { return _flip; }

    // Captures of what the view shows. The alternative form takes the other
    // of the whole view and the picture alone.
    void setCaptureFormat(int format) { _captureFormat = format; }
    int captureFormat() const { return _captureFormat; }
    void setIncludeLetterBoxOnCapture(bool include) { _includeLetterBoxOnCapture = include; }
    QRectF rectForCapture(bool alternative) const;
    // The view's pixels in the rectangle, the right way up; a null image
    // before the view is first shown.
    QImage captureRect(const QRectF &rect);
    QImage getCurrentImage(bool alternative) override;
    // Writes the capture in the capture format as a numbered file named
    // after the movie in the folder, atomically; the path written, none on
    // failure (with its reason in *failure when given).
    std::optional<QString> writeCurrentImage(bool alternative, const QString &folder, QString *failure = nullptr);
    // Writes the capture in the capture folder (the desktop), made when it
    // is missing, and tells the result in an alert, with the reason of a
    // failure.
    void saveCurrentImage(bool alternative);
    // Removes, off the window's thread, what captures killed before their
    // end left in the capture folder.
    void removeStaleCaptureFiles();
    // Puts the capture on the clipboard as TIFF.
    void copyCurrentImage(bool alternative);

    ZMovieViewLayer *rootLayer() const { return _rootLayer.get(); }
    DisplayLink &displayLink() { return _displayLink; }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    // The window's minimising and restoring.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

signals:
    // A drawing of the view has been shown (one buffer swap).
    void frameSwapped();

private:
    friend class ZMovieViewSurface;
    // Called by the surface with its context current.
    void initializeGL();
    void resizeGL();
    void paintGL();
    // Shows the drawing just made: its buffer swap waits for the software
    // rasterizer's threads and for the display server, so it is done by the
    // context lent to a thread of its own where the context can be current
    // there, else here.
    void presentFrame();
    // After a buffer swap, done at the host time.
    void frameShown(uint64_t shownAt);
    // readBack: the drawing is read back at once, so nothing it shows may be
    // waited for.
    void paintLayers(bool readBack = false);

    void displayRefresh(uint64_t hostTime);
    void countShownPictures(uint64_t hostTime);
    // After a buffer swap: tells the movie when a new picture of it was
    // shown.
    void reportShownPicture(uint64_t shownAt);
    // Lends the context to a thread of its own to make the picture textures
    // the renderer wants, and before the first movie's first picture to
    // build the picture shader; the view draws again once it is back.
    void lendContextForPictureTextures();
    // Tells the movie layer's movie whether the view shows its pictures,
    // when the layer or the answer has changed since it was last told.
    void updatePictureShowing();
    void tellPictureShowing(const ZMovieLayer &layer);
    // From the surface: its exposure changed; it cannot draw (no OpenGL
    // context or renderer).
    void surfaceExposed(bool exposed);
    void drawingUnavailable();
    // After a buffer swap: once the first drawing, and each movie's first
    // picture, are on screen, the shaders they need are built and the
    // driver's shader compiler is done; its code pages are handed back, on
    // a worker.
    void releaseShaderCompilerCode();
    void releaseGL();
    // While the context is lent the surface does not draw; what must draw
    // at once waits for its return.
    void waitForContext();
    void attachSurface();
    void hideMessage();
    // Shows the text in the layer once the worker has rendered it with the
    // renderer's style (at once when the renderer holds its image), then
    // calls shown.
    void showOSDText(ZMovieOSD &osd, OSDTextWorker &worker, ZMovieOSDLayer &layer, const ZAttributedString &text,
                     const std::function<void()> &shown);
    void screenChanged();
    void initOSD();
    void clearOSD();
    void releaseSubtitle();
    void observeMovieTime();
    // The view and picture rectangles the renderers scale their style to.
    void updateOSDViewBounds();
    // The picture geometry's letter box from the lines, the flag, the
    // screen margin and the subtitle font.
    void updateLetterBoxGeometry();
    void updateOSDImageBaseWidth();
    void updateSubtitleOSD();
    void updateLetterBoxHeight();
    void updateIndexOfSubtitleInLBOX();
    void updateSubtitleLayerPlacement();
    // The subtitle tick: on the thread that posts the movie's time; it only
    // tries the subtitle lock, so it never waits for the main thread.
    void subtitleTick();
    // On the main thread: the subtitle layer shows the finished image.
    void showSubtitleImage();
    void redisplaySubtitles();
    void setFilterInput(float &input, float value, float min, float max);
    void turnVideo(PictureFlip flip, bool value);
    QString captureBaseName() const;
    std::optional<QString> writeCapture(const QImage &capture, const QString &folder, QString *failure);
    void dragOutCapture(bool alternative);
    void answerDrag(QDropEvent *event) const;
    void concludeDrag();

    HostClock &_clock;
    ZMovieViewDelegate *_delegate = nullptr;
    uint32_t _displayID = 0;
    std::unique_ptr<ZMovieViewLayer> _rootLayer;
    std::shared_ptr<ZMovieOSDLayer> _messageLayer;
    std::shared_ptr<ZMovieOSDLayer> _errorLayer;
    ZMovie *_movie = nullptr;

    // The renderers: subtitle, message, error and logo.
    std::shared_ptr<ZMovieOSD> _subtitleOSD;
    std::shared_ptr<ZMovieOSD> _messageOSD;
    std::shared_ptr<ZMovieOSD> _errorOSD;
    std::shared_ptr<ZMovieOSD> _iconOSD;
    // Render the message and error texts off the window's thread.
    std::unique_ptr<OSDTextWorker> _messageWorker;
    std::unique_ptr<OSDTextWorker> _errorWorker;
    // Guards the shown track and the subtitle renderer's finished image
    // between the main thread and the subtitle tick.
    std::mutex _subtitleLock;
    ZSubtitlePtr _subtitle;
    std::atomic<bool> _subtitleVisible{true};
    std::atomic<bool> _subtitleImagePosted{false};
    std::atomic<bool> _subtitleRecheckPosted{false};
    ObserverRegistration _timeObserver;
    bool _subtitleInLBOX = false;
    int _autoLetterBoxHeightMaxLines = 3;
    int _letterBoxHeightPrefs = 0;
    int _letterBoxHeight = 0;
    float _subtitleScreenMargin = 0;
    float _messageHideInterval = 2.0f;
    QTimer _messageHideTimer;
    int _viewDragAction = 0;
    int _dragAction = 0;
    bool _activateOnDragging = false;
    QTimer _draggingTimer;

    PictureGeometry::Inputs _geometry;
    QRectF _movieRect;
    ColorControls _colorControls;
    PictureFlip _flip = PictureFlip::None;
    int _captureFormat = 2;
    bool _includeLetterBoxOnCapture = true;
    QPoint _pressPosition;            // where the last press in the view was
    std::optional<QTemporaryDir> _dragFolder;   // captures handed to drops

    float _currentFps = 0;
    double _lastFpsCheckTime = 0;
    double _fpsElapsedTime = 0;
    int _fpsFrameCount = 0;
    uint64_t _picturesCounted = 0;   // the movie layer's count at the last check
    const ZMovieLayer *_reportedLayer = nullptr; // the layer and count at the last shown picture told
    uint64_t _picturesReported = 0;
    const ZMovieLayer *_showingToldLayer = nullptr;  // the layer whose movie was last told showsPictures
    bool _showingTold = false;
    // The surface has been exposed since the view was last shown, and the
    // window system has hidden it since (unmapped, minimised).
    bool _surfaceExposedSinceShown = false;
    bool _surfaceHidden = false;
    bool _drawingUnavailable = false;
    QPointer<QWidget> _watchedWindow;   // the window whose state changes are watched
    bool _shaderCompilerReleased = false;  // since the movie layer was set
    bool _pictureDrawingWarmedUp = false;
    WorkerThread _codePagesRelease;
    WorkerThread _captureFolderSweep;
    std::unique_ptr<GLContextLoan> _contextLoan;   // made with the renderer
    bool _swapsInPlace = false;   // the context cannot be current off the window's thread
    std::vector<QSize> _preparedPictureSizes;   // given before the renderer was made
    double _lastPictureTime = 0;     // host seconds of the last drawing with a new picture

    DisplayLink _displayLink;
    std::unique_ptr<LayerRenderer> _renderer;
    ZMovieViewSurface *_surface;   // owned by its container once there, a child of the view
    QWidget *_surfaceContainer = nullptr;
    bool _screenConnected = false;
};
