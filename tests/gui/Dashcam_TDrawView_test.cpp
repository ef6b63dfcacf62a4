/*
 * Renders the graph view into an image and looks for pixels of the exact curve and cursor colours
 * near the expected points. The setters store what is to be drawn, and each rendering shows their
 * latest state, so a test sets, renders and then probes. Graph points count y from the bottom, and
 * drawnNear turns them into image rows.
 */
#include "Dashcam/TDrawView.h"

#include <QImage>
#include <gtest/gtest.h>
#include <vector>

namespace {

QImage rendered(TDrawView &view)
{
    QImage image(view.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, so an empty view stays fully
    // transparent and can be compared with a blank image.
    view.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Graph points have y upward from the bottom edge; an aliased stroke may
// land on either pixel next to a point.
bool drawnNear(const QImage &image, int x, int y, const QColor &colour)
{
    const int row = image.height() - y;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.valid(x + dx, row + dy) && image.pixelColor(x + dx, row + dy) == colour)
                return true;
    return false;
}

const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kPurple(128, 0, 128);

}

TEST(TDrawView, CurvesAreDrawnInTheirColoursAboutTheirBaselines)
{
    TDrawView view;
    view.resize(220, 100);
    QImage blank(view.size(), QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    EXPECT_EQ(rendered(view), blank);
    const std::vector<float> ones(150, 1.0f), zeros(150, 0.0f), minusOnes(150, -1.0f);
    // The values 1, 0 and -1 land at heights 60, 50 and 40. Each sample takes one pixel of width,
    // so 150 samples end at x = 149 and nothing is drawn at 180.
    view.setGSensorXPathWithArr(ones);
    view.setGSensorYPathWithArr(zeros);
    view.setGSensorZPathWithArr(minusOnes);
    const QImage image = rendered(view);
    for (int x : {0, 75, 149}) {
        EXPECT_TRUE(drawnNear(image, x, 60, kBlue)) << x;
        EXPECT_TRUE(drawnNear(image, x, 50, kRed)) << x;
        EXPECT_TRUE(drawnNear(image, x, 40, kGreen)) << x;
    }
    EXPECT_FALSE(drawnNear(image, 180, 60, kBlue));
    EXPECT_FALSE(drawnNear(image, 75, 80, kBlue));

    // An empty array removes the curve.
    view.setGSensorXPathWithArr({});
    EXPECT_FALSE(drawnNear(rendered(view), 75, 60, kBlue));
}

TEST(TDrawView, TheCursorStandsAtThePlayPosition)
{
    TDrawView view;
    view.resize(220, 100);
    view.setGSensorLineWithTotalTime(60, 12);
    QImage image = rendered(view);
    // 12 of 60 seconds is a fifth, and 36 is a fifth of 180.
    EXPECT_TRUE(drawnNear(image, 36, 45, kPurple));
    EXPECT_TRUE(drawnNear(image, 36, 12, kPurple));
    EXPECT_TRUE(drawnNear(image, 36, 78, kPurple));
    EXPECT_FALSE(drawnNear(image, 36, 5, kPurple));
    EXPECT_FALSE(drawnNear(image, 36, 86, kPurple));
    EXPECT_FALSE(drawnNear(image, 60, 45, kPurple));

    // A total time of zero has no play position, so no cursor is drawn, not even at x = 0.
    view.setGSensorLineWithTotalTime(0, 12);
    image = rendered(view);
    EXPECT_FALSE(drawnNear(image, 36, 45, kPurple));
    EXPECT_FALSE(drawnNear(image, 0, 45, kPurple));
}
