/*
 * Checks the degrees that a distance in metres spans, and the zoom and pixel positions of Web
 * Mercator.
 */
#include "Platform/GeoRegion.h"

#include <gtest/gtest.h>

namespace {

const GeoRegion kWorld{{0, 0}, {170, 360}};
const GeoCoordinate kMunich{48.1172981, 11.5166664};

}

TEST(GeoRegion, DistanceGivesTheSpanInDegrees)
{
    const GeoRegion equator = regionWithDistance({0, 0}, 400, 400);
    EXPECT_NEAR(equator.span.latitudeDelta, 400 / 111195.08, 1e-9);
    EXPECT_NEAR(equator.span.longitudeDelta, equator.span.latitudeDelta, 1e-12);
    const GeoRegion north = regionWithDistance({60, 10}, 400, 400);
    EXPECT_EQ(north.center, (GeoCoordinate{60, 10}));
    // The cosine of 60 degrees is 0.5, so the same distance spans twice the longitude.
    EXPECT_NEAR(north.span.longitudeDelta, 2 * north.span.latitudeDelta, 1e-9);
}

TEST(GeoRegion, WebMercatorZoomFitsTheRegion)
{
    EXPECT_NEAR(WebMercator::zoomToFit(kWorld, QSizeF(512, 512)), 1.0, 1e-9);
    // The narrower side decides the zoom.
    EXPECT_NEAR(WebMercator::zoomToFit(kWorld, QSizeF(256, 1024)), 0.0, 1e-9);
    EXPECT_EQ(WebMercator::worldPixel({0, 0}, 1), QPointF(256, 256));
    const QPointF munich = WebMercator::worldPixel(kMunich, 17) / WebMercator::kTileSize;
    // Dividing by the tile size gives tile numbers; int() drops the position within the tile.
    EXPECT_EQ(int(munich.x()), 69729);
    EXPECT_EQ(int(munich.y()), 45498);
}
