/*
 * Paints a tiled map with pins from two regions: the one asked for and the one shown, which an
 * animation moves towards the first. A paint turns the shown region into a whole tile zoom and a
 * scale, draws the grid, follows the owner's tile source, draws the tiles held in memory and
 * requests the missing ones. Each answer comes back to tileArrived, which keeps the image and
 * schedules another paint, or notes the failure time. Memory tiles, pending requests and failures
 * share a key that does not name the source, so a new template empties all three.
 */
#include "Platform/GeoMapView.h"

#include "Platform/ImageLoader.h"
#include "Platform/TileFetcher.h"

#include <QPainter>
#include <QStandardPaths>
#include <QVariantAnimation>
#include <cmath>

namespace {

constexpr int kAnimationMs = 250;
constexpr int kMemoryTiles = 256;
// A tile that could not be had is asked for again after this long.
constexpr qint64 kRetryMs = 30000;
const QColor kBackground(0xe9, 0xe5, 0xdc);
const QColor kGridLine(0xc9, 0xc4, 0xb8);

quint64 tileKey(int zoom, int x, int y)
{
    // The zoom takes the top byte, x bits 28 to 55 and y the bits below; at zoom 19 x and y stay
    // under 524288, so the fields cannot overlap.
    return (quint64(zoom) << 56) | (quint64(x) << 28) | quint64(y);
}

QUrl tileUrl(QString urlTemplate, int zoom, int x, int y)
{
    return QUrl(urlTemplate.replace("{z}", QString::number(zoom))
                    .replace("{x}", QString::number(x))
                    .replace("{y}", QString::number(y)));
}

double interpolate(double from, double to, double t)
{
    return from + (to - from) * t;
}

// Spans change by factors, so they are interpolated on a log scale.
double interpolateSpan(double from, double to, double t)
{
    if (from <= 0 || to <= 0)
        return interpolate(from, to, t);
    // Halfway from a span of 1 degree to one of 100 this gives 10, where the straight line gives
    // 50.5.
    return std::exp(interpolate(std::log(from), std::log(to), t));
}

}

GeoMapView::GeoMapView(QWidget *parent)
    : QWidget(parent),
      _region{{0, 0}, {170, 360}},
      _shownRegion(_region),
      _animation(new QVariantAnimation(this)),
      _tiles(kMemoryTiles)
{
    _animation->setStartValue(0.0);
    _animation->setEndValue(1.0);
    _animation->setDuration(kAnimationMs);
    connect(_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double t = value.toDouble();
        _shownRegion = {{interpolate(_animationStart.center.latitude, _region.center.latitude, t),
                         interpolate(_animationStart.center.longitude, _region.center.longitude, t)},
                        {interpolateSpan(_animationStart.span.latitudeDelta, _region.span.latitudeDelta, t),
                         interpolateSpan(_animationStart.span.longitudeDelta, _region.span.longitudeDelta, t)}};
        update();
    });
    connect(_animation, &QVariantAnimation::finished, this, [this] {
        _shownRegion = _region;
        update();
    });
    _clock.start();
    setTileCacheFolder(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/map-tiles");
}

GeoMapView::~GeoMapView()
{
    // No answer may call back into the view while its members go.
    dropPendingTiles();
}

void GeoMapView::setTileCacheFolder(const QString &folder)
{
    _cacheFolder = folder;
    if (_fetcher)
        _fetcher->setCacheFolder(folder);
}

void GeoMapView::setRegion(const GeoRegion &region, bool animated)
{
    // stop() does not emit finished, so _shownRegion keeps its place midway and the next animation
    // starts from what is on screen.
    _animation->stop();
    _animationStart = _shownRegion;
    _region = region;
    if (animated && isVisible()) {
        _animation->start();
    } else {
        _shownRegion = region;
        update();
    }
}

void GeoMapView::addAnnotation(const std::shared_ptr<GeoMapAnnotation> &annotation)
{
    if (annotation && !_annotations.contains(annotation)) {
        _annotations.append(annotation);
        update();
    }
}

void GeoMapView::removeAnnotations(const QList<std::shared_ptr<GeoMapAnnotation>> &annotations)
{
    for (const auto &annotation : annotations)
        _annotations.removeAll(annotation);
    update();
}

QPointF GeoMapView::pointForCoordinate(const GeoCoordinate &coordinate) const
{
    // Both points are taken at the same fractional zoom, so their difference is already in view
    // pixels and matches the scaled tiles.
    const double zoom = WebMercator::zoomToFit(_shownRegion, size());
    return WebMercator::worldPixel(coordinate, zoom) - WebMercator::worldPixel(_shownRegion.center, zoom)
           + QPointF(width() / 2.0, height() / 2.0);
}

void GeoMapView::followTileSource(const TileSource &source)
{
    if (source.urlTemplate == _urlTemplate)
        return;
    _urlTemplate = source.urlTemplate;
    dropPendingTiles();
    _failedTiles.clear();
    _tiles.clear();
}

void GeoMapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), kBackground);

    const double fitZoom = WebMercator::zoomToFit(_shownRegion, size());
    // Tiles come at whole zooms, so the nearest is drawn stretched: a fit of 3.4 takes zoom 3 at a
    // scale of about 1.32, one of 3.6 takes zoom 4 at about 0.76.
    const int zoom = std::clamp(int(std::lround(fitZoom)), 0, WebMercator::kMaxZoom);
    const double scale = std::exp2(fitZoom - zoom);
    const QPointF centerPixel = WebMercator::worldPixel(_shownRegion.center, zoom);
    drawGrid(painter, scale, centerPixel);

    const TileSource source = _tileSource ? _tileSource() : TileSource();
    followTileSource(source);
    const bool tilesShown = !_urlTemplate.isEmpty() && drawTiles(painter, zoom, scale, centerPixel);
    drawPins(painter);

    if (!tilesShown) {
        const GeoCoordinate shown = _annotations.isEmpty() ? _shownRegion.center : _annotations.last()->coordinate();
        drawCaption(painter, QString::asprintf("%.7f, %.7f", shown.latitude, shown.longitude),
                    Qt::AlignLeft | Qt::AlignBottom);
    }
    if (!_urlTemplate.isEmpty() && !source.attribution.isEmpty())
        drawCaption(painter, source.attribution, Qt::AlignRight | Qt::AlignBottom);
}

void GeoMapView::dropPendingTiles()
{
    // An entry is made only by a get on a loaded fetcher, so _fetcher is not null here; with
    // nothing pending the loop does not run.
    for (const quint64 request : std::as_const(_pendingTiles))
        _fetcher->cancel(request);
    _pendingTiles.clear();
}

bool GeoMapView::drawTiles(QPainter &painter, int zoom, double scale, const QPointF &centerPixel)
{
    const double tileOnScreen = WebMercator::kTileSize * scale;
    // In world pixels of the whole zoom, hence the division: an 800-pixel view at scale 0.8 covers
    // 1000 of them, 500 on each side of the centre.
    const QPointF topLeft = centerPixel - QPointF(width() / 2.0, height() / 2.0) / scale;
    const int tiles = 1 << zoom;
    // x is left unbounded because the world repeats east and west, while y is held to the rows
    // that exist.
    const int firstX = int(std::floor(topLeft.x() / WebMercator::kTileSize));
    const int firstY = std::max(0, int(std::floor(topLeft.y() / WebMercator::kTileSize)));
    // Rounding up less one leaves out a tile that only touches the edge: a right edge at 512 gives
    // 1, one at 513 gives 2.
    const int lastX = int(std::ceil((topLeft.x() + width() / scale) / WebMercator::kTileSize)) - 1;
    const int lastY = std::min(tiles - 1, int(std::ceil((topLeft.y() + height() / scale) / WebMercator::kTileSize)) - 1);
    bool drawn = false;
    for (int y = firstY; y <= lastY; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            // The remainder keeps the sign of x, so the count is added before a second one: with 8
            // tiles, -1 becomes 7. The target rectangle uses the unwrapped x, which sets the
            // copies side by side.
            const int wrappedX = ((x % tiles) + tiles) % tiles;
            const quint64 key = tileKey(zoom, wrappedX, y);
            if (const QImage *tile = _tiles.object(key)) {
                const QRectF target((x * WebMercator::kTileSize - topLeft.x()) * scale,
                                    (y * WebMercator::kTileSize - topLeft.y()) * scale, tileOnScreen, tileOnScreen);
                painter.drawImage(target, *tile);
                drawn = true;
            } else {
                requestTile(key, zoom, wrappedX, y);
            }
        }
    }
    return drawn;
}

void GeoMapView::requestTile(quint64 key, int zoom, int x, int y)
{
    if (_pendingTiles.contains(key))
        return;
    if (const auto failed = _failedTiles.constFind(key);
        failed != _failedTiles.cend() && _clock.elapsed() - *failed < kRetryMs)
        return;
    if (!_fetcherLoaded) {
        // Set before the try, so that a fetcher that fails to load is not tried again for each
        // missing tile.
        _fetcherLoaded = true;
        if ((_fetcher = loadTileFetcher()))
            _fetcher->setCacheFolder(_cacheFolder);
    }
    if (!_fetcher)
        return;
    // The answer must come after get returns: tileArrived removes the key, which is inserted only
    // once get has given its request.
    _pendingTiles.insert(key, _fetcher->get(tileUrl(_urlTemplate, zoom, x, y),
                                            [this, key](const QByteArray &bytes) { tileArrived(key, bytes); }));
}

void GeoMapView::tileArrived(quint64 key, const QByteArray &bytes)
{
    _pendingTiles.remove(key);
    const QImage tile = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    // An empty answer and bytes that are no image count alike as failures; no repaint is
    // scheduled, so the retry waits for a later paint.
    if (tile.isNull()) {
        _failedTiles.insert(key, _clock.elapsed());
        return;
    }
    _failedTiles.remove(key);
    _tiles.insert(key, new QImage(tile));
    update();
}

void GeoMapView::drawGrid(QPainter &painter, double scale, const QPointF &centerPixel)
{
    // Lines at the edges of the tiles two levels down: a quarter tile apart.
    const double step = WebMercator::kTileSize / 4.0 * scale;
    const auto firstLine = [step](double origin) {
        // fmod keeps the sign of the origin: with a step of 64, -100 gives -36, moved to 28 as the
        // first line in view.
        const double first = std::fmod(origin, step);
        return first < 0 ? first + step : first;
    };
    painter.setPen(QPen(kGridLine, 1));
    for (double x = firstLine(width() / 2.0 - centerPixel.x() * scale); x < width(); x += step)
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    for (double y = firstLine(height() / 2.0 - centerPixel.y() * scale); y < height(); y += step)
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
}

void GeoMapView::drawPins(QPainter &painter)
{
    const QPixmap pin = loadNamedPixmap("map_pin");
    for (const auto &annotation : std::as_const(_annotations)) {
        const QPointF tip = pointForCoordinate(annotation->coordinate());
        painter.drawPixmap(QPointF(tip.x() - pin.width() / 2.0, tip.y() - pin.height()), pin);
    }
}

void GeoMapView::drawCaption(QPainter &painter, const QString &text, Qt::Alignment corner)
{
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    const QRectF bounds = painter.fontMetrics().boundingRect(text).adjusted(-3, -1, 3, 1);
    QRectF box(QPointF(0, 0), bounds.size());
    box.moveBottom(height());
    if (corner & Qt::AlignRight)
        box.moveRight(width());
    painter.fillRect(box, QColor(255, 255, 255, 190));
    painter.setPen(Qt::black);
    painter.drawText(box, Qt::AlignCenter, text);
}
