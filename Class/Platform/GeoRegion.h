#pragma once
// Positions and regions on the earth for the map view, and the Web Mercator
// arithmetic of XYZ raster tiles (256-pixel tiles, zoom 0 is one tile).
#include <QPointF>
#include <QSizeF>

struct GeoCoordinate {
    double latitude = 0;   // degrees, north positive
    double longitude = 0;  // degrees, east positive
    bool operator==(const GeoCoordinate &) const = default;
};

struct GeoSpan {
    double latitudeDelta = 0;   // degrees from the south to the north edge
    double longitudeDelta = 0;  // degrees from the west to the east edge
    bool operator==(const GeoSpan &) const = default;
};

struct GeoRegion {
    GeoCoordinate center;
    GeoSpan span;
    bool operator==(const GeoRegion &) const = default;
};

// A region of the given extent in metres around a centre.
GeoRegion regionWithDistance(const GeoCoordinate &center, double metersNorthSouth, double metersEastWest);

namespace WebMercator {

constexpr int kTileSize = 256;
constexpr int kMaxZoom = 19;

// The position in world pixels at a (fractional) zoom level.
QPointF worldPixel(const GeoCoordinate &coordinate, double zoom);

// The largest zoom at which the whole region fits in a view of that size.
double zoomToFit(const GeoRegion &region, const QSizeF &viewSize);

}
