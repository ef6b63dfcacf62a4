#include "View/LayerGeometry.h"

#include <gtest/gtest.h>

using namespace LayerGeometry;

namespace {
void expectRect(const QRectF &actual, const QRectF &expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}
}

TEST(LayerGeometry, PlacementCodesGiveAnchorsAndPositions)
{
    const QSizeF root(800, 450);
    const QRectF movie(0, 50, 800, 350);   // y up: bottom edge 50, top edge 400
    struct Case { int h, v; QPointF anchor, position, positionWithoutMovie; };
    const Case cases[] = {
        {0, 0, {0, 1}, {0, 450}, {0, 450}},
        {0, 1, {0, 1}, {0, 400}, {0, 0}},      // hangs from the top of the picture
        {1, 2, {0.5, 0.5}, {400, 225}, {400, 225}},
        {2, 3, {1, 0}, {800, 50}, {800, 0}},   // stands on the bottom of the picture
        {1, 4, {0.5, 0}, {400, 0}, {400, 0}},  // the letter box
        {5, 5, {0.25, 0.75}, {0, 0}, {0, 0}},  // unknown codes keep the anchor, position 0
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << "/" << c.v);
        EXPECT_EQ(horizontalAnchor(c.h, 0.25), c.anchor.x());
        EXPECT_EQ(verticalAnchor(c.v, 0.75), c.anchor.y());
        EXPECT_EQ(osdPosition(c.h, c.v, root, movie), c.position);
        EXPECT_EQ(osdPosition(c.h, c.v, root, std::nullopt), c.positionWithoutMovie);
    }
}

TEST(LayerGeometry, FrameFollowsPositionAndAnchor)
{
    expectRect(frameFor(QPointF(400, 400), QPointF(0.5, 1), QSizeF(200, 40)), QRectF(300, 360, 200, 40));
    expectRect(frameFor(QPointF(0, 0), QPointF(0, 0), QSizeF(10, 10)), QRectF(0, 0, 10, 10));
}

TEST(LayerGeometry, TheVerticalMarginMovesALayerInsideItsEdge)
{
    // y grows upward: layers on the top edges move down, on the bottom edges up.
    const std::pair<int, double> cases[] = {{0, -12}, {1, -12}, {2, 0}, {3, 12}, {4, 12}, {7, 0}};
    for (const auto &[placement, inset] : cases)
        EXPECT_EQ(osdVerticalInset(placement, 12), inset) << placement;
}
