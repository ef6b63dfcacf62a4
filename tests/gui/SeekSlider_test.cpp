/*
 * Checks the seek bar's arithmetic, repeat range, mouse handling, drawing and time tool tip
 * against worked numbers. Several cases use a bar 400 wide and 100 s long, where the expected
 * times fit (x - 3) * 100 / 394 rounded down: position 199 gives 49.7, so 49. Mouse events are
 * sent straight to the slider and seeks are counted through its signal, while the tool tip is
 * driven by calling mouseMoved.
 */
#include "Interface/SeekSlider.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A move is sent with the left button held, even after a release, so the slider cannot tell from
// the event itself that the drag is over.
void sendMouse(SeekSlider &slider, QEvent::Type type, float x)
{
    const QPointF point(x, slider.height() / 2.0);
    QMouseEvent event(type, point, slider.mapToGlobal(point), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&slider, &event);
}

}

TEST(SeekSlider, PositionsAndTimes)
{
    SeekSlider slider;
    slider.resize(400, 16);
    slider.setDuration(100);
    EXPECT_FLOAT_EQ(slider.positionOfTime(50), 201);
    EXPECT_FLOAT_EQ(slider.timeAtPosition(3), 0);
    EXPECT_FLOAT_EQ(slider.timeAtPosition(199), 49);
    EXPECT_FLOAT_EQ(slider.timeAtPosition(397), 100);

    // A clip under one second: every position is the start.
    slider.setDuration(0);
    EXPECT_FLOAT_EQ(slider.positionOfTime(0.5f), 5);
    EXPECT_FLOAT_EQ(slider.timeAtPosition(200), 0);
}

TEST(SeekSlider, RepeatRangeRules)
{
    SeekSlider slider;
    slider.setDuration(100);
    EXPECT_FALSE(slider.repeatEnabled());

    slider.setRepeatRange({10, 0});
    EXPECT_FALSE(slider.repeatEnabled());
    // 90 + 30 would reach 120, so the end is cut to the duration. A range of length 0, or one that
    // begins past the duration as 200 does below, leaves no repeat at all.
    slider.setRepeatRange({90, 30});
    EXPECT_FLOAT_EQ(slider.repeatBeginning(), 90);
    EXPECT_FLOAT_EQ(slider.repeatEnd(), 100);
    slider.setRepeatRange({200, 5});
    EXPECT_FALSE(slider.repeatEnabled());

    slider.setRepeatBeginning(20);
    EXPECT_FLOAT_EQ(slider.repeatEnd(), 100);
    slider.clearRepeat();
    slider.setRepeatEnd(40);
    EXPECT_FLOAT_EQ(slider.repeatBeginning(), 0);
    EXPECT_FLOAT_EQ(slider.repeatEnd(), 40);

    slider.setRepeatBeginning(10.7f);
    slider.setRepeatEnd(20.2f);
    // Beginning and length are each cut to whole seconds: 10.7 becomes 10, and 20.2 - 10.7 = 9.5
    // becomes 9.
    EXPECT_EQ(slider.repeatRange(), (ZRange{10, 9}));
    // A beginning after the end moves the end to the bar's end.
    slider.setRepeatBeginning(50);
    EXPECT_FLOAT_EQ(slider.repeatEnd(), 100);
}

TEST(SeekSlider, PressesAndDragsSeekWithinTheIndexedPartButTheReleaseDoesNot)
{
    SeekSlider slider;
    slider.resize(400, 16);
    slider.setDuration(100);
    slider.setIndexedDuration(30);
    int seeks = 0;
    QObject::connect(&slider, &SeekSlider::seekRequested, [&] { ++seeks; });

    // Position 300 stands for 75 s, past the 30 s indexed so far, so the press is ignored.
    sendMouse(slider, QEvent::MouseButtonPress, 300);
    EXPECT_EQ(seeks, 0);
    sendMouse(slider, QEvent::MouseButtonPress, 100);
    EXPECT_EQ(seeks, 1);
    EXPECT_FLOAT_EQ(slider.value(), 24);
    sendMouse(slider, QEvent::MouseMove, 110);
    EXPECT_EQ(seeks, 2);
    EXPECT_FLOAT_EQ(slider.value(), 27);
    sendMouse(slider, QEvent::MouseButtonRelease, 110);
    // Position 120 stands for 29 s, still within the index, so it is the earlier release that
    // keeps this move from seeking.
    sendMouse(slider, QEvent::MouseMove, 120);
    EXPECT_EQ(seeks, 2);

    slider.setEnabled(false);
    sendMouse(slider, QEvent::MouseButtonPress, 50);
    EXPECT_EQ(seeks, 2);
}

TEST(SeekSlider, UnindexedTilesStartAtAWholeTileAndNeedAPositiveUnit)
{
    // The start is rounded down to a multiple of the unit, 201.6 to 200, and the end is excluded:
    // no tile begins at 220.
    EXPECT_EQ(seekBarTileStarts(201.6f, 5, 220), (std::vector<int>{200, 205, 210, 215}));
    EXPECT_EQ(seekBarTileStarts(10, 5, 10), (std::vector<int>{}));
    // Without the tile's image the unit is 0: no tiles, and no endless loop.
    EXPECT_TRUE(seekBarTileStarts(201.6f, 0, 400).empty());
    EXPECT_TRUE(seekBarTileStarts(201.6f, -3, 400).empty());
}

TEST(SeekSlider, DrawsAPartialIndexWithTheBarImagesMissing)
{
    SeekSlider slider;
    slider.resize(400, 16);
    slider.setDuration(100);
    slider.setIndexedDuration(30);
    slider.setEnabled(true);
    const QImage full = slider.grab().toImage();
    // Indexed part lit, the rest dark.
    EXPECT_GT(qBlue(full.pixel(50, 8)), qBlue(full.pixel(300, 8)) + 60);
    SeekBarImages images = SeekBarImages::named();
    // A null pixmap has width 0, which is how a tile unit of 0 can come about.
    images.unindexedTile = QPixmap();
    images.unindexedRight = QPixmap();
    slider.setBarImages(images);
    EXPECT_FALSE(slider.grab().isNull());
    slider.setBarImages({});
    EXPECT_FALSE(slider.grab().isNull());
}

TEST(SeekSlider, TimeToolTipFollowsThePointerBySeconds)
{
    QWidget window;
    // The window owns the slider and deletes it.
    auto *slider = new SeekSlider(8, &window);
    slider->setGeometry(0, 40, 400, 16);
    slider->setDuration(100);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    slider->mouseMoved(QPointF(199, 8));
    EXPECT_FLOAT_EQ(slider->mouseTime(), 49);
    QLabel *tip = slider->toolTipPanel();
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->size(), QSize(58, 14));
    EXPECT_EQ(tip->text(), "00:00:49");
    // Centred on the pointer, above the bar.
    EXPECT_EQ(tip->geometry().center().x() + 1, slider->mapToGlobal(QPoint(199, 0)).x());
    EXPECT_EQ(tip->geometry().bottom() + 1, slider->mapToGlobal(QPoint(0, 0)).y());
    // Within the same second nothing changes; outside the bar it hides.
    tip->setText("kept");
    // 199.5 still reads 49 s, so the marker text survives; an update would have overwritten it.
    slider->mouseMoved(QPointF(199.5, 8));
    EXPECT_EQ(tip->text(), "kept");
    slider->mouseMoved(QPointF(500, 8));
    EXPECT_FLOAT_EQ(slider->mouseTime(), -1);
    EXPECT_FALSE(tip->isVisible());
    // No tool tip without a duration.
    slider->mouseMoved(QPointF(100, 8));
    EXPECT_TRUE(tip->isVisible());
    slider->setDuration(0);
    EXPECT_FALSE(tip->isVisible());
}
