/*
 * Checks the image loader, the slider's cell, the slider widget and the table cell view. The cell
 * tests first give the bar's area, through drawBarInside() or setBarGeometry(), and then call
 * drawKnob(), because the knob's place decides where the two parts of the bar meet. They then
 * count coloured pixels or read the computed rectangles. The widget tests compare grabs, or watch
 * the paint events of a slider that is really shown.
 */
#include "Interface/TRSlider.h"
#include "Interface/TRTableCellView.h"
#include "Platform/ImageLoader.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QWindow>
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

QImage solid(int width, int height, QColor color)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Counts exact matches only; a pixel blended at an edge belongs to neither colour. The tests
// therefore ask for none or some, not for a precise number.
int countColor(const QImage &image, QRgb color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == color;
    return count;
}

// The bar alone (no knob image) drawn with red before the knob and blue after.
QImage drawBar(int value)
{
    TRSliderCell cell;
    cell.setBarFillBeforeKnobImage(solid(4, 10, Qt::red));
    cell.setBarFillImage(solid(4, 10, Qt::blue));
    QImage canvas = solid(200, 20, Qt::white);
    QPainter painter(&canvas);
    const TRSliderValue position{value, 0, 100};
    cell.drawBarInside(painter, QRectF(0, 0, 200, 20), true, position);
    // The knob is 14 wide on a 200 wide bar, so its left edge travels 186 points over 100 steps,
    // 1.86 a step: value 50 puts it at 93, value 100 at 186, with its right edge at 200.
    cell.drawKnob(painter, QRectF(value * 1.86, 3, 14, 14), position);
    return canvas;
}

}

TEST(ImageLoader, FindsNamesWithOrWithoutExtension)
{
    const QImage knob = loadNamedImage("bar_icon");
    ASSERT_FALSE(knob.isNull());
    EXPECT_EQ(knob.size(), QSize(14, 14));
    EXPECT_EQ(loadNamedImage("bar_icon.svg"), knob);
    // Names are matched with their case.
    EXPECT_TRUE(loadNamedImage("Bar_Icon").isNull());
    EXPECT_TRUE(loadNamedImage("no_such_image").isNull());
    for (const char *name : {"bar_on6", "bar_off5", "bar_left_age", "bar_right_age", "e_img", "n_img", "p_img",
                             "window_bg", "list_on"})
        EXPECT_FALSE(loadNamedImage(name).isNull()) << name;
}

TEST(TRSliderCell, InitialisersAndBarImageInvariant)
{
    // With nothing but null images there is nothing to draw, and every form used here returns
    // nullptr instead of an empty object.
    EXPECT_EQ(TRSliderCell::initWithKnobImage(QImage()), nullptr);
    EXPECT_EQ(TRSliderCell::initWithKnobImage({}, {}, {}, {}), nullptr);
    EXPECT_EQ(TRSliderCell::initWithKnobImage({}, {}, {}, {}, {}), nullptr);
    EXPECT_EQ(TRSlider::initWithKnobImage(QImage()), nullptr);
    EXPECT_EQ(TRSlider::initWithKnobImage({}, {}, {}, {}, {}), nullptr);

    const QImage fill = solid(4, 10, Qt::blue);
    // A single image that is not null is enough, even when the knob's is missing.
    auto cell = TRSliderCell::initWithKnobImage({}, fill, {}, {});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->barFillBeforeKnobImage(), fill);

    TRSliderCell plain;
    // Setting the fill also supplies the image before the knob while that has none of its own.
    // Setting the one before the knob later leaves the fill as it was.
    plain.setBarFillImage(fill);
    EXPECT_EQ(plain.barFillBeforeKnobImage(), fill);
    const QImage before = solid(4, 10, Qt::red);
    plain.setBarFillBeforeKnobImage(before);
    EXPECT_EQ(plain.barFillImage(), fill);

    auto slider = TRSlider::initWithKnobImage(solid(14, 14, Qt::green));
    ASSERT_TRUE(slider);
    EXPECT_TRUE(slider->barFillImage().isNull());
}

TEST(TRSliderCell, BarPartsMeetUnderTheKnobCentre)
{
    TRSliderCell cell;
    cell.setKnobImage(solid(14, 14, Qt::green));
    cell.setBarFillImage(solid(4, 10, Qt::blue));
    // The pixels are left unset, which does no harm: this test reads only rectangles and the
    // knob's point, never the picture.
    QImage canvas(200, 20, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    cell.setBarGeometry(QRectF(0, 0, 200, 20), true);
    cell.drawKnob(painter, QRectF(90, 3, 14, 14), {50, 0, 100});
    const QRectF before = cell.createBeforeKnobRect();
    const QRectF after = cell.createAfterKnobRect();
    // The knob's centre is 90 + 14 / 2 = 97: the first part ends there and the second begins
    // there, without gap or overlap.
    EXPECT_DOUBLE_EQ(before.right(), 97);
    EXPECT_DOUBLE_EQ(after.left(), 97);
    EXPECT_DOUBLE_EQ(after.right(), 200);
    // Each part is centred in the height of 20 by itself: 7 high gives a top of 6.5, 10 high a top
    // of 5.
    EXPECT_EQ(before, QRectF(0, 6.5, 97, 7));
    EXPECT_EQ(after, QRectF(97, 5, 103, 10));
    EXPECT_EQ(cell.knobImagePoint(), QPointF(90, 3));
}

TEST(TRSliderCell, EndsDrawOnlyOnePart)
{
    const QRgb red = qRgb(255, 0, 0);
    const QRgb blue = qRgb(0, 0, 255);
    // At value 0 the knob's centre is at 7, so splitting at the centre alone would leave a red
    // strip 7 points wide. The end values drop the shorter part altogether; at 100 the same goes
    // for the blue from 193 to 200.
    const QImage atMinimum = drawBar(0);
    EXPECT_EQ(countColor(atMinimum, red), 0);
    EXPECT_GT(countColor(atMinimum, blue), 0);
    const QImage atMaximum = drawBar(100);
    EXPECT_GT(countColor(atMaximum, red), 0);
    EXPECT_EQ(countColor(atMaximum, blue), 0);
    const QImage between = drawBar(50);
    EXPECT_GT(countColor(between, red), 0);
    EXPECT_GT(countColor(between, blue), 0);
}

TEST(TRSlider, WithoutImagesLooksLikeTheStandardSlider)
{
    QSlider standard(Qt::Horizontal);
    TRSlider slider;
    // Same size, range and value for both, so that any difference in the grabs comes from
    // TRSlider's own drawing.
    for (QSlider *s : {&standard, static_cast<QSlider *>(&slider)}) {
        s->resize(160, 22);
        s->setRange(0, 40);
        s->setValue(10);
    }
    EXPECT_EQ(slider.grab().toImage(), standard.grab().toImage());
}

TEST(TRSlider, MovingTheKnobRepaintsTheWholeSlider)
{
    struct PaintSpy : QObject {
        QRegion painted;
        bool eventFilter(QObject *, QEvent *event) override
        {
            // Adds up the regions of all paint events, since a repaint may arrive in several
            // pieces. Returning false lets the slider still handle the event.
            if (event->type() == QEvent::Paint)
                painted += static_cast<QPaintEvent *>(event)->region();
            return false;
        }
    } spy;
    TRSlider slider;
    slider.loadDashcamImages();
    slider.resize(160, 20);
    slider.setRange(0, 40);
    slider.show();
    // Wait for the window to be shown and its first paint to be over.
    ASSERT_TRUE(TestSupport::waitUntil([&] { return slider.windowHandle() && slider.windowHandle()->isExposed(); }));
    // The condition never holds, so this simply runs for the 50 ms and lets late first paints pass
    // before the spy starts to listen.
    TestSupport::waitUntil([] { return false; }, 50);
    slider.installEventFilter(&spy);
    auto paintedWhole = [&] {
        return TestSupport::waitUntil([&] { return spy.painted.boundingRect() == slider.rect(); });
    };
    slider.setValue(20);
    EXPECT_TRUE(paintedWhole());
    // Without this reset the region left from setValue() would satisfy the next wait at once.
    spy.painted = {};
    // Even a request for a 2x2 corner has to end in a repaint of the whole slider.
    slider.update(QRect(0, 0, 2, 2));
    EXPECT_TRUE(paintedWhole());
    EXPECT_FALSE(slider.grab().toImage().isNull());
}

TEST(TRTableCellView, FillsItsThreeViews)
{
    TRTableCellView cell;
    cell.setRow(loadNamedImage("n_img"), "B   inf0_A_B_C_D", loadNamedImage("list_on"));
    EXPECT_EQ(cell.mTxfLabel()->text(), "B   inf0_A_B_C_D");
    EXPECT_FALSE(cell.mImvIcon()->pixmap().isNull());
    EXPECT_FALSE(cell.mImvBackground()->pixmap().isNull());
    // The same cell is filled a second time: a null background must clear the earlier picture, not
    // leave it standing.
    cell.setRow(loadNamedImage("n_img"), "x", QImage());
    EXPECT_TRUE(cell.mImvBackground()->pixmap().isNull());
}
