/*
 * Holds the layers drawn in the movie view, places them and paints them in z order. The setters
 * swap layers through addSublayer and removeSublayer, which maintain each layer's pointer back to
 * this root and the shared asynchronous flag. Changes ask for a drawing through the needsDisplay
 * handler, while updateAsynchronousLayers fetches new pictures for a display time and tells its
 * caller whether to draw. A removed layer waits in _retired until paint or releaseGL frees its GL
 * resources.
 */
#include "ZMovieViewLayer.h"

#include "Platform/SystemLog.h"
#include "View/ImageLayer.h"
#include "View/LayerGeometry.h"
#include "View/LayerRenderer.h"
#include "ZMovieLayer.h"
#include "ZMovieOSDLayer.h"

#include <algorithm>

ZMovieViewLayer::ZMovieViewLayer(HostClock &clock) : _clock(clock)
{
    // Made once and kept: setSubtitleEnabled only hides this layer, so it uses _subtitle without a
    // null check.
    auto subtitle = std::make_shared<ZMovieOSDLayer>();
    subtitle->setName("subtitle");
    subtitle->setHorizontalPlacement(1);
    subtitle->setVerticalPlacement(4);
    replaceOldOSD(nullptr, subtitle);
    _subtitle = subtitle;
}

ZMovieViewLayer::~ZMovieViewLayer()
{
    // The layers are shared and may outlive this root, so their pointers back to it are cleared.
    for (const auto &layer : _sublayers)
        layer->_root = nullptr;
}

void ZMovieViewLayer::setDisplayHandlers(std::function<void()> needsDisplay,
                                         std::function<void(bool)> asynchronousChanged)
{
    // Installing the handlers calls neither; changes made earlier, such as adding the subtitle
    // layer in the constructor, are not reported afterwards.
    _needsDisplay = std::move(needsDisplay);
    _asynchronousChanged = std::move(asynchronousChanged);
}

void ZMovieViewLayer::setBounds(const QSizeF &size)
{
    if (size == _bounds)
        return;
    _bounds = size;
    setNeedsDisplay();
}

void ZMovieViewLayer::setMovieRect(const QRectF &rect)
{
    if (rect == _movieRect)
        return;
    _movieRect = rect;
    setNeedsDisplay();
}

void ZMovieViewLayer::setMovie(const std::shared_ptr<ZMovieLayer> &layer)
{
    if (layer == _movie)
        return;
    if (_movie) {
        // A layer that leaves the tree lets its movie go at once.
        _movie->setMovie(nullptr);
        removeSublayer(_movie);
    }
    if (layer)
        addSublayer(layer);
    // Assigned last, so handlers run by the removal and the addition still find the old layer in
    // _movie.
    _movie = layer;
}

void ZMovieViewLayer::setIcon(const std::shared_ptr<ImageLayer> &layer)
{
    if (layer == _icon)
        return;
    if (_icon)
        removeSublayer(_icon);
    if (layer)
        addSublayer(layer);
    _icon = layer;
}

void ZMovieViewLayer::setMessage(const std::shared_ptr<ZMovieOSDLayer> &layer)
{
    zLogLine("[ZMovieViewLayer] setMessage");
    if (layer == _message)
        return;
    replaceOldOSD(_message, layer);
    _message = layer;
}

void ZMovieViewLayer::setError(const std::shared_ptr<ZMovieOSDLayer> &layer)
{
    if (layer == _error)
        return;
    replaceOldOSD(_error, layer);
    _error = layer;
}

void ZMovieViewLayer::replaceOldOSD(const std::shared_ptr<ZMovieOSDLayer> &old,
                                    const std::shared_ptr<ZMovieOSDLayer> &layer)
{
    if (old)
        removeSublayer(old);
    if (layer) {
        // Layers of equal z are painted in the order added. A message replaced while an error
        // shows is appended after it, and so is drawn over it.
        layer->setZPosition(1.0);
        addSublayer(layer);
    }
}

void ZMovieViewLayer::setSubtitleEnabled(bool enabled)
{
    if (enabled == _subtitleEnabled)
        return;
    _subtitleEnabled = enabled;
    _subtitle->setHidden(!enabled);
}

void ZMovieViewLayer::addSublayer(const std::shared_ptr<Layer> &layer)
{
    layer->_root = this;
    _sublayers.push_back(layer);
    sublayerAsynchronousChanged();
    setNeedsDisplay();
}

void ZMovieViewLayer::removeSublayer(const std::shared_ptr<Layer> &layer)
{
    const auto found = std::find(_sublayers.begin(), _sublayers.end(), layer);
    if (found == _sublayers.end())
        return;
    layer->_root = nullptr;
    // Keeps the layer alive until its GL resources can be released in paint or releaseGL, since a
    // removal can come at a time when no context is current.
    _retired.push_back(layer);
    _sublayers.erase(found);
    sublayerAsynchronousChanged();
    setNeedsDisplay();
}

bool ZMovieViewLayer::updateAsynchronousLayers(uint64_t displayTime)
{
    bool changed = false;
    for (const auto &layer : _sublayers) {
        // updateImage stands before the "or", so every asynchronous layer is updated even after an
        // earlier one reported a change.
        if (layer->isAsynchronous())
            changed = layer->updateImage(displayTime) || changed;
    }
    // Hidden layers are updated too, but a change asks for a drawing only if at least one
    // asynchronous layer is visible.
    return changed && std::any_of(_sublayers.begin(), _sublayers.end(), [](const auto &layer) {
        return layer->isAsynchronous() && !layer->isHidden();
    });
}

void ZMovieViewLayer::updateImageNow(Layer &layer)
{
    if (layer.updateImage(_clock.now()))
        setNeedsDisplay();
}

void ZMovieViewLayer::layoutSublayers()
{
    if (_icon) {
        _icon->setPosition(QPointF(_bounds.width() / 2, _bounds.height() / 2));
        _icon->setSize(QSizeF(_icon->contents().size()));
    }
    // Must come before the layoutOSD calls, which read the movie layer's frame.
    if (_movie)
        _movie->setFrame(_movieRect);
    layoutOSD(_message.get());
    layoutOSD(_subtitle.get());
    layoutOSD(_error.get());
}

void ZMovieViewLayer::layoutOSD(ZMovieOSDLayer *layer)
{
    if (!layer)
        return;
    const std::optional<QRectF> movieFrame = _movie ? std::optional(_movie->frame()) : std::nullopt;
    const double height = movieFrame ? movieFrame->height() : _bounds.height();
    // The margin is a fraction of the picture's height, or of the view's without a movie: 0.05 of
    // 400 points gives 20.
    const double inset = LayerGeometry::osdVerticalInset(layer->verticalPlacement(), layer->verticalMargin() * height);
    layer->setPosition(LayerGeometry::osdPosition(layer->horizontalPlacement(), layer->verticalPlacement(), _bounds,
                                                  movieFrame) +
                       QPointF(0, inset));
}

void ZMovieViewLayer::paint(LayerPaintContext &context)
{
    // While set, setNeedsDisplay does nothing, so changes made by layout or painting do not
    // request another drawing.
    _inPaint = true;
    for (const auto &layer : _retired)
        layer->releaseGL();
    _retired.clear();
    layoutSublayers();
    _paintOrder.clear();
    for (const auto &layer : _sublayers)
        _paintOrder.push_back(layer.get());
    // Sorts a separate list, leaving _sublayers in the order added; the stable sort keeps that
    // order among equal z positions.
    std::stable_sort(_paintOrder.begin(), _paintOrder.end(),
                     [](const Layer *a, const Layer *b) { return a->zPosition() < b->zPosition(); });
    for (Layer *layer : _paintOrder) {
        if (!layer->isHidden())
            layer->paint(context);
    }
    context.renderer.drawBorder(_borderWidth, QColor::fromRgbF(0, 0.5f, 1));
    _inPaint = false;
}

void ZMovieViewLayer::setBorderWidth(float width)
{
    if (_borderWidth == width)
        return;
    _borderWidth = width;
    setNeedsDisplay();
}

void ZMovieViewLayer::releaseGL()
{
    for (const auto &layer : _retired)
        layer->releaseGL();
    _retired.clear();
    // These layers stay in the tree; only the retired ones are dropped.
    for (const auto &layer : _sublayers)
        layer->releaseGL();
}

void ZMovieViewLayer::setNeedsDisplay()
{
    if (!_inPaint && _needsDisplay)
        _needsDisplay();
}

void ZMovieViewLayer::sublayerAsynchronousChanged()
{
    const bool asynchronous = std::any_of(_sublayers.begin(), _sublayers.end(),
                                          [](const auto &layer) { return layer->isAsynchronous(); });
    // The handler hears only of changes of the combined answer: a second asynchronous layer beside
    // a first one is not reported.
    if (asynchronous == _asynchronous)
        return;
    _asynchronous = asynchronous;
    if (_asynchronousChanged)
        _asynchronousChanged(asynchronous);
}
