#pragma once
// A map view with pins: XYZ raster tiles from the tile source its owner
// names (a template such as "https://host/{z}/{x}/{y}.png" and the source's
// credit line, drawn in a corner), fetched through a disk cache. With no tile source, or where a tile cannot
// be had (it is asked for again after a while), it shows a plain background
// with a grid, and the pin's coordinates when no tile is shown at all.
#include "Platform/GeoRegion.h"

#include <QCache>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

class QVariantAnimation;
class TileFetcher;

// What the map shows as a pin.
class GeoMapAnnotation {
public:
    virtual ~GeoMapAnnotation() = default;
    virtual GeoCoordinate coordinate() const = 0;
    virtual QString title() const = 0;
    virtual QString subtitle() const = 0;
};

class GeoMapView : public QWidget {
    Q_OBJECT
public:
    explicit GeoMapView(QWidget *parent = nullptr);
    ~GeoMapView() override;

    // Where the tiles come from; an empty template means none.
    struct TileSource {
        QString urlTemplate;
        QString attribution;
    };
    // Asked at every drawing, so that a new source shows at the next one;
    // until it is set the view has no tile source.
    void setTileSource(std::function<TileSource()> source) { _tileSource = std::move(source); }

    // Where fetched tiles are kept between runs (default: the user's cache
    // folder, "map-tiles").
    void setTileCacheFolder(const QString &folder);

    // The region last asked for; while an animation runs the view moves
    // towards it.
    GeoRegion region() const { return _region; }
    void setRegion(const GeoRegion &region, bool animated);

    QList<std::shared_ptr<GeoMapAnnotation>> annotations() const { return _annotations; }
    void addAnnotation(const std::shared_ptr<GeoMapAnnotation> &annotation);
    void removeAnnotations(const QList<std::shared_ptr<GeoMapAnnotation>> &annotations);

    // Where a coordinate lies in the view, for the region shown now.
    QPointF pointForCoordinate(const GeoCoordinate &coordinate) const;
    // Tiles asked for whose answer has not come yet.
    int pendingTileCount() const { return int(_pendingTiles.size()); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void followTileSource(const TileSource &source);
    void dropPendingTiles();
    // Draws the tiles it has for the view and asks for the others; true when
    // at least one tile was drawn.
    bool drawTiles(QPainter &painter, int zoom, double scale, const QPointF &centerPixel);
    void requestTile(quint64 key, int zoom, int x, int y);
    void tileArrived(quint64 key, const QByteArray &bytes);
    void drawGrid(QPainter &painter, double scale, const QPointF &centerPixel);
    void drawPins(QPainter &painter);
    void drawCaption(QPainter &painter, const QString &text, Qt::Alignment corner);

    GeoRegion _region;
    GeoRegion _shownRegion;
    GeoRegion _animationStart;
    QVariantAnimation *_animation;
    QList<std::shared_ptr<GeoMapAnnotation>> _annotations;
    std::function<TileSource()> _tileSource;

    // Loaded with its module at the first tile asked for.
    std::unique_ptr<TileFetcher> _fetcher;
    bool _fetcherLoaded = false;
    QString _cacheFolder;
    QString _urlTemplate;
    QCache<quint64, QImage> _tiles;
    QHash<quint64, quint64> _pendingTiles;  // the fetcher's request of each tile
    QHash<quint64, qint64> _failedTiles;  // when each was last asked for, on _clock
    QElapsedTimer _clock;
};
