/*
 * Turns metres into degrees and degrees into Web Mercator pixels. Positions first become fractions
 * of the world, counted from its west and north edges, then are multiplied by the world's size at
 * a zoom; zoomToFit goes the other way, from a region's fractions to the zoom.
 */
#include "Platform/GeoRegion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Mean earth radius (IUGG), in metres.
constexpr double kEarthRadius = 6371008.8;
constexpr double kMetersPerDegree = kEarthRadius * std::numbers::pi / 180.0;
// Web Mercator stops short of the poles.
constexpr double kMaxLatitude = 85.0511287798;

// 0 at the west edge to 1 at the east edge of the world.
double mercatorX(double longitude)
{
    return (longitude + 180.0) / 360.0;
}

// 0 at the north edge to 1 at the south edge of the world.
double mercatorY(double latitude)
{
    const double phi = std::clamp(latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180.0;
    return (1.0 - std::log(std::tan(phi) + 1.0 / std::cos(phi)) / std::numbers::pi) / 2.0;
}

}

GeoRegion regionWithDistance(const GeoCoordinate &center, double metersNorthSouth, double metersEastWest)
{
    const double latitudeDelta = metersNorthSouth / kMetersPerDegree;
    // Degrees of longitude shrink with the cosine: at latitude 60 the same metres span twice the
    // degrees. The floor keeps the division finite at the poles.
    const double parallelScale = std::max(std::cos(center.latitude * std::numbers::pi / 180.0), 1e-9);
    const double longitudeDelta = std::min(metersEastWest / (kMetersPerDegree * parallelScale), 360.0);
    return {center, {latitudeDelta, longitudeDelta}};
}

namespace WebMercator {

QPointF worldPixel(const GeoCoordinate &coordinate, double zoom)
{
    const double worldSize = kTileSize * std::exp2(zoom);
    return {mercatorX(coordinate.longitude) * worldSize, mercatorY(coordinate.latitude) * worldSize};
}

double zoomToFit(const GeoRegion &region, const QSizeF &viewSize)
{
    const double width = mercatorX(region.center.longitude + region.span.longitudeDelta / 2)
                         - mercatorX(region.center.longitude - region.span.longitudeDelta / 2);
    // South less north, since mercatorY grows southwards.
    const double height = mercatorY(region.center.latitude - region.span.latitudeDelta / 2)
                          - mercatorY(region.center.latitude + region.span.latitudeDelta / 2);
    double zoom = kMaxZoom;
    // A quarter of the world in 512 pixels gives log2(512 / 64) = 3; the tighter axis wins, and an
    // axis without extent sets no limit.
    if (width > 0 && viewSize.width() > 0)
        zoom = std::min(zoom, std::log2(viewSize.width() / (kTileSize * width)));
    if (height > 0 && viewSize.height() > 0)
        zoom = std::min(zoom, std::log2(viewSize.height() / (kTileSize * height)));
    return std::clamp(zoom, 0.0, double(kMaxZoom));
}

}
