/*
 * Checks the skinned controls at three depths: the geometry functions on bare numbers, the image
 * files behind the skins, and real widgets that have been given a skin. The geometry tests need no
 * widget and compare exact points. The widget tests never show a window: they read a control's
 * state, or compare pixels of grab(), which renders a hidden widget too. Events and clicks are
 * delivered by direct calls, so no test here waits for an event loop.
 */
#include "Interface/CustomSegmentedControl.h"
#include "Interface/HoverButton.h"
#include "Interface/SkinDrawing.h"
#include "Interface/SkinStyle.h"
#include "Platform/ImageLoader.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace SkinGeometry;

TEST(SkinnedControls, ButtonCapsByTag)
{
    // In these cases only the sign of the tag counts, so -1 and -7 agree, as do 1 and 12. Below
    // zero the right cap is flat, above zero the left one, and at zero both ends are round.
    const struct {
        int tag;
        ButtonCaps caps;
    } cases[] = {
        {-1, {"ButtonRoundLeft", "ButtonFlatRight"}},
        {-7, {"ButtonRoundLeft", "ButtonFlatRight"}},
        {0, {"ButtonRoundLeft", "ButtonRoundRight"}},
        {1, {"ButtonFlatLeft", "ButtonRoundRight"}},
        {12, {"ButtonFlatLeft", "ButtonRoundRight"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(buttonCaps(c.tag), c.caps) << "tag " << c.tag;
    // The bezel is centred on the cap's height, in whole points.
    EXPECT_EQ(buttonBezelTop(QRect(0, 10, 80, 32), 22), 15);
    // (25 - 22) / 2 is 1.5 and the half point is dropped. The case above divides evenly: 10 + (32
    // - 22) / 2 = 15.
    EXPECT_EQ(buttonBezelTop(QRect(0, 0, 80, 25), 22), 1);
}

TEST(SkinnedControls, SegmentOffsetsBySizeAndPlace)
{
    // Each span is a left edge and a width, written as the segment's own 100 and 50 plus the
    // offset, so the table shows the offsets themselves. Mini segments have none.
    const struct {
        int segment, count;
        ControlSize size;
        SegmentSpan span;
    } cases[] = {
        {0, 3, ControlSize::Regular, {100 - 11, 50 + 19}}, {1, 3, ControlSize::Regular, {100 - 9, 50 + 18}},
        {2, 3, ControlSize::Regular, {100 - 9, 50 + 19}},  {0, 3, ControlSize::Small, {100 - 8, 50 + 14}},
        {1, 3, ControlSize::Small, {100 - 7, 50 + 13}},    {2, 3, ControlSize::Small, {100 - 7, 50 + 15}},
        {1, 3, ControlSize::Mini, {100, 50}},
        // A single segment is drawn as a first one.
        {0, 1, ControlSize::Regular, {100 - 11, 50 + 19}},
        // Past the end counts as the last.
        {4, 3, ControlSize::Small, {100 - 7, 50 + 15}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(segmentSpan(c.segment, c.count, 100, 50, c.size), c.span)
            << "segment " << c.segment << " of " << c.count << " size " << int(c.size);
    // A lone segment is both first and last; first wins, which is why it gets the first segment's
    // offsets above.
    EXPECT_EQ(segmentPlace(0, 1), SegmentPlace::First);
    const QRect frame(100, 4, 50, 24);
    // Left edge and width come from the span, top and height from the frame (top 4, height 24).
    // Regular moves the top down 1 and takes 2 off the height, Small only takes the 2 off, and
    // Mini moves the top up 1 and keeps the height.
    EXPECT_EQ(segmentLabelRect({89, 69}, frame, ControlSize::Regular), QRect(89, 5, 69, 22));
    EXPECT_EQ(segmentLabelRect({92, 64}, frame, ControlSize::Small), QRect(92, 4, 64, 22));
    EXPECT_EQ(segmentLabelRect({100, 50}, frame, ControlSize::Mini), QRect(100, 3, 50, 24));
}

TEST(SkinnedControls, PopUpTitleLeavesArrowRoomAndKnobIsCentred)
{
    // From the left edge at 6, the title may run to 14 points before the right end of the 140 wide
    // control, where the arrow is drawn.
    EXPECT_EQ(popUpTitleRect(QRect(6, 3, 120, 16), QRect(0, 0, 140, 22)), QRect(6, 3, 140 - 6 - 14, 16));
    // A knob image 6 points wider than the standard knob moves 3 left.
    EXPECT_EQ(sliderKnobRect(QRect(40, 0, 8, 20), 14), QRect(37, 5, 8, 20));
}

TEST(SkinnedControls, ImagesOfBothSkinsExist)
{
    // Both skins use the same part names and differ only in the prefix, so one list serves for
    // both. A null pixmap means that the name was not found.
    for (const char *prefix : {"", "HUD"}) {
        for (const char *part : {"ButtonRoundLeft", "ButtonFlatRightPressed", "ButtonMid", "CheckBoxOnDisabled",
                                 "PopUpRightPressed", "SegmentedLeftSelected", "SegmentedSmallSep", "SliderKnob",
                                 "TableHeaderMid"})
            EXPECT_FALSE(loadNamedPixmap(QString(prefix) + part).isNull()) << prefix << part;
    }
    // A variant that does not exist falls back to the plain image.
    const QString plain;
    EXPECT_FALSE(skinImage("HUD", "SliderTrack", "Pressed", &plain).isNull());
    // The fallback depends on the last argument: without it, the same absent variant gives a null
    // image.
    EXPECT_TRUE(skinImage("HUD", "SliderTrack", "Pressed").isNull());
}

TEST(SkinnedControls, GivingASkinKeepsTheControl)
{
    QPushButton button("Open");
    button.setCheckable(true);
    button.setChecked(true);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    SkinStyle::apply(&button, "HUD");
    // shared() returns the very object that apply() put on the button, so comparing pointers is
    // enough to tell that the style was not made anew.
    SkinStyle *style = SkinStyle::shared("HUD");
    EXPECT_EQ(button.style(), style);
    // Giving the same skin again keeps the same style object.
    SkinStyle::apply(&button, "HUD");
    EXPECT_EQ(button.style(), style);
    EXPECT_EQ(button.text(), "Open");
    // Read before the click: click() toggles a checkable button, so the checked state would no
    // longer be the one set above.
    EXPECT_TRUE(button.isChecked());
    button.click();
    EXPECT_EQ(clicks, 1);
}

TEST(SkinnedControls, MixedCheckBoxDrawsTheOnImages)
{
    // A new box for each state, all of one size, so that two grabs can differ only through the
    // check state.
    auto grabbed = [](Qt::CheckState state) {
        QCheckBox box;
        box.setTristate(true);
        box.resize(20, 18);
        SkinStyle::apply(&box, "HUD");
        box.setCheckState(state);
        return box.grab().toImage();
    };
    EXPECT_EQ(grabbed(Qt::PartiallyChecked), grabbed(Qt::Checked));
    // Shows that the state does change the picture; without it, the equality above would also hold
    // for a box that draws nothing.
    EXPECT_NE(grabbed(Qt::Unchecked), grabbed(Qt::Checked));
}

TEST(SkinnedControls, PopUpAndSegmentedControlDraw)
{
    QComboBox popUp;
    popUp.addItems({"Korean", "English"});
    popUp.setCurrentIndex(1);
    popUp.resize(140, 22);
    SkinStyle::apply(&popUp, "HUD");
    EXPECT_FALSE(popUp.grab().toImage().isNull());

    CustomSegmentedControl segments({"Front", "Rear"});
    segments.setImageName("HUD", Qt::gray, Qt::white);
    segments.resize(160, 24);
    segments.setSelectedSegment(1);
    // In a control 160 wide with two segments, x = 120 falls in the selected "Rear" and x = 20 in
    // "Front". The margin of 10 grey levels keeps a slight difference from passing.
    const QImage image = segments.grab().toImage();
    // The selected segment's images are lighter than the other's.
    EXPECT_GT(qGray(image.pixel(120, 12)), qGray(image.pixel(20, 12)) + 10);
    // An index past the end clears the selection (-1) instead of moving to the last segment,
    // unlike segmentSpan(), which counts it as the last.
    segments.setSelectedSegment(5);
    EXPECT_EQ(segments.selectedSegment(), -1);
}

TEST(SkinnedControls, HoverImageOnlyInTheActiveWindow)
{
    QWidget window;
    auto *button = new HoverButton(&window);
    button->setImageName("play_btn.png");
    EXPECT_FALSE(button->image().isNull());
    EXPECT_EQ(button->imageName(), "play_btn.png");
    // The window is not active: entering shows no hover image.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    // sendEvent() delivers before it returns, so the hover state can be read on the next line.
    QCoreApplication::sendEvent(button, &enter);
    EXPECT_FALSE(button->isHovering());

    // From here the image name follows the checked state: the second name while unchecked, the
    // first once checked.
    button->setStateImageNames("1ch_on", "1ch_off");
    EXPECT_EQ(button->imageName(), "1ch_off");
    button->setChecked(true);
    EXPECT_EQ(button->imageName(), "1ch_on");
    // A click leaves the state to the controller.
    button->click();
    // An ordinary checkable button would have toggled to unchecked on this click.
    EXPECT_TRUE(button->isChecked());
}
