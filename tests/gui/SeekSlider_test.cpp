#include "Interface/SeekSlider.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointingDevice>
#include <gtest/gtest.h>

namespace {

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

    sendMouse(slider, QEvent::MouseButtonPress, 300);
    EXPECT_EQ(seeks, 0);
    sendMouse(slider, QEvent::MouseButtonPress, 100);
    EXPECT_EQ(seeks, 1);
    EXPECT_FLOAT_EQ(slider.value(), 24);
    sendMouse(slider, QEvent::MouseMove, 110);
    EXPECT_EQ(seeks, 2);
    EXPECT_FLOAT_EQ(slider.value(), 27);
    sendMouse(slider, QEvent::MouseButtonRelease, 110);
    sendMouse(slider, QEvent::MouseMove, 120);
    EXPECT_EQ(seeks, 2);

    slider.setEnabled(false);
    sendMouse(slider, QEvent::MouseButtonPress, 50);
    EXPECT_EQ(seeks, 2);
}
