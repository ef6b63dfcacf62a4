#include "View/ZMovieView.h"

#include "View/CaptureFile.h"
#include "Movie/ZMovie.h"
#include "Platform/ImageLoader.h"
#include "Platform/LibraryCodePages.h"
#include "Platform/SystemLog.h"
#include "View/GLContextLoan.h"
#include "View/ImageLayer.h"
#include "View/LayerRenderer.h"
#include "View/OSDTextWorker.h"
#include "View/UYVYTexture.h"
#include "View/ZMovieLayer_AVFoundation.h"
#include "View/ZMovieLayer_FFMPEG.h"
#include "View/ZMovieOSDLayer.h"
#include "View/ZMovieViewDelegate.h"
#include "View/ZMovieViewLayer.h"
#include "View/ZMovieViewSurface.h"

#include <QApplication>
#include <QKeyEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QStringList>
#include <QVBoxLayout>
#include <QWindow>

namespace {

std::shared_ptr<ZMovieOSDLayer> makeOSDLayer(int horizontalPlacement, int verticalPlacement)
{
    auto layer = std::make_shared<ZMovieOSDLayer>();
    layer->setHidden(true);
    layer->setHorizontalPlacement(horizontalPlacement);
    layer->setVerticalPlacement(verticalPlacement);
    return layer;
}

}

ZMovieView::ZMovieView(QWidget *parent, HostClock &clock)
    : QWidget(parent), _clock(clock), _rootLayer(std::make_unique<ZMovieViewLayer>(clock)), _displayLink(clock),
      _surface(new ZMovieViewSurface(*this))
{
    zLogLine("[ZMovieView] awakeFromNib..");
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    _draggingTimer.setSingleShot(true);
    connect(&_draggingTimer, &QTimer::timeout, this, &ZMovieView::draggingTimerElapsed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _rootLayer->setDisplayHandlers([this] { redisplay(); },
                                   [this](bool asynchronous) {
                                       if (asynchronous)
                                           _displayLink.start();
                                       else
                                           _displayLink.stop();
                                   });
    connect(&_displayLink, &DisplayLink::refresh, this, &ZMovieView::displayRefresh);

    auto icon = std::make_shared<ImageLayer>();
    icon->setZPosition(1.0);
    icon->setContents(loadNamedImage("Zelvik"));
    icon->setSize(QSizeF(icon->contents().size()));
    _rootLayer->setIcon(icon);

    _messageLayer = makeOSDLayer(0, 1);
    _rootLayer->setMessage(_messageLayer);
    _errorLayer = makeOSDLayer(1, 1);
    _rootLayer->setError(_errorLayer);

    _messageHideTimer.setSingleShot(true);
    // A message stays its whole interval: a coarse timer may end it 5 % early.
    _messageHideTimer.setTimerType(Qt::PreciseTimer);
    connect(&_messageHideTimer, &QTimer::timeout, this, &ZMovieView::hideMessage);
    initOSD();
}

ZMovieView::~ZMovieView()
{
    _timeObserver.reset();
    releaseSubtitle();
    _rootLayer->setMovie(nullptr);
    releaseGL();
    // The surface destroys its context after this part of the view is gone.
    if (_surface->context())
        disconnect(_surface->context(), nullptr, this, nullptr);
    if (!_surfaceContainer)
        delete _surface;
}

// The surface's window, and with it OpenGL (its driver and the software
// renderer's compiler), is made once the view has been drawn the first
// time: the main window maps without waiting for it.
void ZMovieView::attachSurface()
{
    if (_surfaceContainer)
        return;
    _surfaceContainer = QWidget::createWindowContainer(_surface, this);
    _surfaceContainer->setFocusPolicy(Qt::NoFocus);
    layout()->addWidget(_surfaceContainer);
    _surfaceContainer->show();
}

// The surface fills the view: the tree takes the view's size at once, so
// that the subtitles and messages are laid out for it before the surface
// is made.
void ZMovieView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (_surfaceContainer)
        return;
    _rootLayer->setBounds(QSizeF(event->size()));
    updateOSDViewBounds();
}

// Until the surface is there, the view draws what the surface would show
// with no movie: black, and the logo in the middle.
void ZMovieView::paintEvent(QPaintEvent *)
{
    if (_surfaceContainer)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const ImageLayer *icon = _rootLayer->icon();
    if (icon && !icon->isHidden()) {
        const QImage &logo = icon->contents();
        painter.drawImage(QPointF((width() - logo.width()) / 2.0, (height() - logo.height()) / 2.0), logo);
    }
    QMetaObject::invokeMethod(this, &ZMovieView::attachSurface, Qt::QueuedConnection);
}

void ZMovieView::releaseGL()
{
    if (!_renderer)
        return;
    _surface->setContextLoan(nullptr);
    _contextLoan.reset();
    _surface->makeCurrent();
    _rootLayer->releaseGL();
    _renderer.reset();
    _surface->doneCurrent();
}

void ZMovieView::waitForContext()
{
    if (_contextLoan)
        _contextLoan->waitForReturn();
}

void ZMovieView::redisplay()
{
    _surface->update();
}

void ZMovieView::setMovie(ZMovie *movie)
{
    std::shared_ptr<ZMovieLayer> layer;
    const ZMovie::PictureSource source = movie ? movie->pictureSource() : ZMovie::PictureSource::none;
    if (source == ZMovie::PictureSource::nextImage)
        layer = std::make_shared<ZMovieLayer_FFMPEG>();
    else if (source == ZMovie::PictureSource::systemPlayer)
        layer = std::make_shared<ZMovieLayer_AVFoundation>();
    if (layer)
        layer->setMovie(movie);
    if (movie != _movie) {
        removeAllSubtitles();
        clearOSD();
    }
    _movie = movie;
    observeMovieTime();
    setMovieLayer(layer);
    updateOSDImageBaseWidth();
    updateOSDViewBounds();
}

void ZMovieView::setMovieLayer(const std::shared_ptr<ZMovieLayer> &layer)
{
    // A new layer may take the address of the one just freed.
    _reportedLayer = nullptr;
    _showingToldLayer = nullptr;
    if (layer) {
        layer->setName("Movie");
        // Told before it gives a picture, which its sound may wait for.
        tellPictureShowing(*layer);
        // The picture the movie holds already is shown at once.
        layer->updateImage(_clock.now());
    }
    _rootLayer->setMovie(layer);
    _shaderCompilerReleased = false;
    _lastFpsCheckTime = 0;
    _fpsElapsedTime = 0;
    _fpsFrameCount = 0;
    _currentFps = 0;
    _picturesCounted = 0;
    _lastPictureTime = 0;
    updateMovieRect(true);
}

QOpenGLContext *ZMovieView::openGLContext() const
{
    return pixelFormat() ? _surface->context() : nullptr;
}

std::optional<QSurfaceFormat> ZMovieView::pixelFormat() const
{
    if (!dynamic_cast<const ZMovieLayer_FFMPEG *>(_rootLayer->movie()))
        return std::nullopt;
    return _surface->format();
}

QImage ZMovieView::grabFramebuffer()
{
    if (!_surface->isValid())
        return QImage();
    waitForContext();
    _surface->makeCurrent();
    paintLayers(true);
    // Read back from the buffer just drawn, before any swap shows it.
    return _surface->grabFramebuffer();
}

float ZMovieView::currentFps() const
{
    // Nothing is drawn while paused: the last count would go stale.
    if (_clock.nowSeconds() - _lastPictureTime > 1.0)
        return 0;
    return _currentFps;
}

void ZMovieView::countShownPictures(uint64_t hostTime)
{
    const ZMovieLayer *layer = _rootLayer->movie();
    if (!layer)
        return;
    const double now = double(hostTime) / HostClock::ticksPerSecond;
    const uint64_t shown = layer->picturesShown();
    if (shown != _picturesCounted)
        _lastPictureTime = now;
    if (_lastFpsCheckTime == 0) {
        _lastFpsCheckTime = now;
        _picturesCounted = shown;
        return;
    }
    _fpsFrameCount += int(shown - _picturesCounted);
    _picturesCounted = shown;
    _fpsElapsedTime = now - _lastFpsCheckTime;
    if (_fpsElapsedTime >= 1.0) {
        _currentFps = float(_fpsFrameCount / _fpsElapsedTime);
        _fpsFrameCount = 0;
        _lastFpsCheckTime = now;
    }
}

void ZMovieView::reportShownPicture(uint64_t shownAt)
{
    const ZMovieLayer *layer = _rootLayer->movie();
    if (!layer || !layer->movie())
        return;
    const uint64_t shown = layer->picturesShown();
    // A picture taken while the drawing was being shown (off the window's
    // thread) is told with a drawing of its own.
    if ((layer == _reportedLayer && shown == _picturesReported) || layer->hasUndrawnPicture())
        return;
    _reportedLayer = layer;
    _picturesReported = shown;
    layer->movie()->pictureShown(shownAt);
}

void ZMovieView::lendContextForPictureTextures()
{
    if (!_renderer || !_contextLoan || _contextLoan->isLent() || !_renderer->wantsPictureTextures())
        return;
    const std::vector<QSize> sizes = _renderer->takeWantedPictureTextures();
    // Before the first movie's first picture the picture shader is built too.
    const bool warmUp = !std::exchange(_pictureDrawingWarmedUp, true);
    auto made = std::make_shared<std::vector<std::pair<QSize, unsigned>>>();
    LayerRenderer *renderer = _renderer.get();
    _contextLoan->lend([renderer, sizes, warmUp, made](bool current) {
        if (!current)
            return;
        QStringList names;
        for (const QSize &texels : sizes) {
            made->emplace_back(texels, UYVYTexture::makeTexture(texels));
            names << QStringLiteral("%1x%2 (texture %3)")
                         .arg(texels.width())
                         .arg(texels.height())
                         .arg(made->back().second);
        }
        zLogDebug("[ZMovieView] picture textures made off the window's thread: %s",
                  qUtf8Printable(names.join(", ")));
        if (warmUp)
            renderer->warmUpPictureDrawing();
    }, [this, made] {
        if (made->empty()) {
            zLog("[ZMovieView] the OpenGL context cannot be used off the window's thread: "
                 "picture textures are made where drawn");
            _renderer->makePictureTexturesInPlace();
        }
        for (const auto &[texels, texture] : *made)
            _renderer->pictureTextureMade(texels, texture);
        // What was asked while the context was lent, and the pictures that
        // waited for their textures, are drawn now.
        redisplay();
        QMetaObject::invokeMethod(this, &ZMovieView::lendContextForPictureTextures, Qt::QueuedConnection);
    });
}

bool ZMovieView::showsPictures() const
{
    return isVisible() && !window()->isMinimized() && !_surfaceHidden && !_drawingUnavailable;
}

void ZMovieView::updatePictureShowing()
{
    if (const ZMovieLayer *layer = _rootLayer->movie())
        tellPictureShowing(*layer);
}

void ZMovieView::tellPictureShowing(const ZMovieLayer &layer)
{
    const bool shows = showsPictures();
    if (&layer == _showingToldLayer && shows == _showingTold)
        return;
    _showingToldLayer = &layer;
    _showingTold = shows;
    if (layer.movie())
        layer.movie()->setDisplayShowsPictures(shows);
}

void ZMovieView::surfaceExposed(bool exposed)
{
    // The window system may tell of the unmapping by a hide after the view
    // is shown again: only a loss of an exposure since then hides it.
    if (exposed)
        _surfaceExposedSinceShown = true;
    _surfaceHidden = !exposed && _surfaceExposedSinceShown;
    updatePictureShowing();
}

void ZMovieView::drawingUnavailable()
{
    _drawingUnavailable = true;
    updatePictureShowing();
}

void ZMovieView::releaseShaderCompilerCode()
{
    const ZMovieLayer *layer = _rootLayer->movie();
    if (_shaderCompilerReleased || (layer && layer->picturesShown() == 0))
        return;
    _shaderCompilerReleased = true;
    // Dropping some hundred MB of mappings takes milliseconds.
    _codePagesRelease.start([] {
        const size_t bytes = LibraryCodePages::release(LibraryCodePages::shaderCompiler);
        zLogDebug("Shader compiler code released: %zu bytes", bytes);
    }, {});
}

void ZMovieView::preparePictureSizes(const std::vector<QSize> &sizes)
{
    if (!_renderer) {
        _preparedPictureSizes = sizes;
        return;
    }
    _renderer->preparePictureTextures(sizes);
    lendContextForPictureTextures();
}

void ZMovieView::showLogo()
{
    _rootLayer->icon()->setHidden(false);
}

void ZMovieView::hideLogo()
{
    _rootLayer->icon()->setHidden(true);
}

void ZMovieView::initializeGL()
{
    ZError error;
    _renderer = LayerRenderer::make(&error);
    // Without a renderer nothing is drawn: the tree, the movie and the
    // messages go on, and the message line says why the picture is missing.
    if (!_renderer) {
        setMessage(error.description);
        drawingUnavailable();
        return;
    }
    connect(_surface->context(), &QOpenGLContext::aboutToBeDestroyed, this, &ZMovieView::releaseGL,
            Qt::UniqueConnection);
    _contextLoan = std::make_unique<GLContextLoan>(*_surface->context(), *_surface);
    _surface->setContextLoan(_contextLoan.get());
    // The first movie's name is rendered at its open, which should not make
    // a thread then.
    _messageWorker->startThread();
    _errorWorker->startThread();
    if (!_preparedPictureSizes.empty())
        preparePictureSizes(std::exchange(_preparedPictureSizes, {}));
}

void ZMovieView::resizeGL()
{
    _rootLayer->setBounds(QSizeF(_surface->size()));
    updateOSDViewBounds();
}

void ZMovieView::displayRefresh(uint64_t hostTime)
{
    // A window minimised since the last refresh tells its movie before it
    // takes a picture.
    updatePictureShowing();
    // A refresh with nothing new draws nothing.
    if (_rootLayer->updateAsynchronousLayers(hostTime))
        redisplay();
}

void ZMovieView::paintGL()
{
    paintLayers();
}

void ZMovieView::presentFrame()
{
    QOpenGLContext *context = _surface->context();
    if (!_contextLoan || _swapsInPlace) {
        context->swapBuffers(_surface);
        frameShown(_clock.now());
        return;
    }
    // When the swap was done: the drawing is on the screen since.
    auto swappedAt = std::make_shared<std::optional<uint64_t>>();
    ZMovieViewSurface *surface = _surface;
    HostClock &clock = _clock;
    _contextLoan->lend([context, surface, swappedAt, &clock](bool current) {
        if (!current)
            return;
        context->swapBuffers(surface);
        *swappedAt = clock.now();
    }, [this, context, swappedAt] {
        // Waited for as the surface or the view goes: the drawing goes with
        // it, and nothing is told.
        if (!_contextLoan || _surface->isBeingDestroyed())
            return;
        if (!*swappedAt) {
            zLog("[ZMovieView] the OpenGL context cannot be used off the window's thread: "
                 "the drawings are shown from the window's thread");
            _swapsInPlace = true;
            _surface->makeCurrent();
            context->swapBuffers(_surface);
            *swappedAt = _clock.now();
        }
        frameShown(**swappedAt);
        // What was asked while the context was lent is drawn now. Textures
        // are lent for later: the return may be waited for by a drawing
        // that needs the context at once.
        _surface->paintIfWaiting();
        if (_renderer && _renderer->wantsPictureTextures())
            QMetaObject::invokeMethod(this, &ZMovieView::lendContextForPictureTextures, Qt::QueuedConnection);
    });
}

void ZMovieView::frameShown(uint64_t shownAt)
{
    emit frameSwapped();
    reportShownPicture(shownAt);
    releaseShaderCompilerCode();
}

void ZMovieView::paintLayers(bool readBack)
{
    if (!_renderer)
        return;
    // A drawing asked for outside the surface's own paint (a capture) may
    // come before the surface has told of a new size. The movie's size may
    // have changed since the last drawing too (a camera switch, the
    // aspect-ratio mode): the rectangle follows both.
    _rootLayer->setBounds(QSizeF(_surface->size()));
    updateMovieRect(false);
    const qreal ratio = _surface->devicePixelRatio();
    _surface->context()->functions()->glViewport(0, 0, int(_surface->width() * ratio),
                                                 int(_surface->height() * ratio));
    _renderer->begin(_rootLayer->bounds(), _flip, ColorMatrix::fromControls(_colorControls));
    LayerPaintContext paintContext{*_renderer, readBack};
    _rootLayer->paint(paintContext);
    countShownPictures(_clock.now());
    // Once this drawing is done, the context is lent to make the textures
    // it had to do without.
    if (_renderer->wantsPictureTextures())
        QMetaObject::invokeMethod(this, &ZMovieView::lendContextForPictureTextures, Qt::QueuedConnection);
}

void ZMovieView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The surface is mapped with the view and exposed soon.
    _surfaceExposedSinceShown = false;
    _surfaceHidden = false;
    if (_watchedWindow != window()) {
        if (_watchedWindow)
            _watchedWindow->removeEventFilter(this);
        _watchedWindow = window();
        _watchedWindow->installEventFilter(this);
    }
    updatePictureShowing();
    if (!_screenConnected && window()->windowHandle()) {
        _screenConnected = true;
        connect(window()->windowHandle(), &QWindow::screenChanged, this, &ZMovieView::screenChanged);
        screenChanged();
    }
}

void ZMovieView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updatePictureShowing();
}

bool ZMovieView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _watchedWindow && event->type() == QEvent::WindowStateChange)
        updatePictureShowing();
    return QWidget::eventFilter(watched, event);
}

void ZMovieView::screenChanged()
{
    const QScreen *screen = window()->windowHandle() ? window()->windowHandle()->screen() : nullptr;
    if (!screen)
        return;
    _displayLink.setRefreshRate(screen->refreshRate());
    const uint32_t displayID = uint32_t(qHash(screen->name() + screen->serialNumber())) | 1u;
    if (displayID == _displayID)
        return;
    _displayID = displayID;
    if (_delegate)
        _delegate->updateLetterBoxHeightMenuItems();
}

void ZMovieView::keyPressEvent(QKeyEvent *event)
{
    const bool hasMovie = _movie != nullptr;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (hasMovie && _delegate)
            _delegate->fullScreenAction();
        break;
    case Qt::Key_Escape:
        if (_delegate && _delegate->isFullScreen()) {
            _delegate->fullScreenAction();
        } else if (_delegate && _delegate->isDesktopBackground()) {
            _delegate->desktopBackgroundAction();
        } else if (hasMovie) {
            if (_delegate)
                _delegate->closeMovie();
            showLogo();
        } else {
            window()->close();
        }
        break;
    case Qt::Key_Space:
        if (_delegate)
            _delegate->playAction();
        break;
    case Qt::Key_C:
        // The view's copy command; with Shift, its alternate form.
        if (hasMovie && (event->modifiers() & Qt::ControlModifier))
            copyCurrentImage(event->modifiers() & Qt::ShiftModifier);
        break;
    default:
        break;
    }
    event->accept();
}

void ZMovieView::mousePressEvent(QMouseEvent *event)
{
    _pressPosition = event->position().toPoint();
    const int dragAction = CaptureFile::viewDragActionWithModifierFlags(event->modifiers(), _viewDragAction);
    if (dragAction == CaptureFile::DragMovesWindow && !(_delegate && _delegate->isFullScreen())
        && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    event->accept();
}

void ZMovieView::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    if (!(event->buttons() & Qt::LeftButton) || !_movie
        || (event->position().toPoint() - _pressPosition).manhattanLength() < QApplication::startDragDistance())
        return;
    const int dragAction = CaptureFile::viewDragActionWithModifierFlags(event->modifiers(), _viewDragAction);
    if (dragAction == CaptureFile::DragOutCapture)
        dragOutCapture(event->modifiers() & Qt::ShiftModifier);
}

void ZMovieView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (_delegate)
        _delegate->fullScreenAction();
    event->accept();
}

void ZMovieView::wheelEvent(QWheelEvent *event)
{
    if (_delegate)
        _delegate->scrollWheelAction(event);
    event->accept();
}
