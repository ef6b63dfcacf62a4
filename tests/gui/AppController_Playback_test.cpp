// Transport, play rate, range repeat and the movie's notifications through
// the controller, on ffmpeg-made clips.
#include "ControllerTestFixture.h"

#include "Interface/SeekSlider.h"
#include "Interface/TimeTextField.h"
#include "Platform/NotificationCenter.h"
#include "View/ZMovieView.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>

// Sends seeks, rate changes, repeat ranges, keys and clicks to the controller and checks two
// things: the text it shows at once, and the state the engine reaches later. Messages are compared
// straight after a call, while times, rates and button states are polled with waitFor() and its
// relatives. Tests that need a steady time first call pauseAndWait(), since a running clip would
// shift the numbers. Others let a clip end, or post its end themselves, and check that the
// playlist moves on just once.
TEST_F(ControllerTest, SeeksShowWhereTheyGo)
{
    setDisplayPlaylist({clip("seek", 10)});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    ASSERT_TRUE(pauseAndWait());
    controller->gotoTime(2);
    EXPECT_EQ(messages.last(), "00:00:02/00:00:10 (20%)");
    ASSERT_TRUE(waitForTimeNear(2));

    // Interval 0 is 5 s: 2 + 5 = 7 of 10 s, or 70%. The seek counts from the movie's current time,
    // which is why the 2 s had to be reached first.
    controller->seekForward(0);
    EXPECT_EQ(messages.last(), "Forward 5 sec. 00:00:07/00:00:10 (70%)");
    // The engine seeks from the last decoded picture, which may run ahead.
    ASSERT_TRUE(waitForTime(6.9f));
    // Interval 1 is 60 s. 7 - 60 would be negative, so the time is held at 0.
    controller->seekBackward(1);
    EXPECT_EQ(messages.last(), "Backward 60 sec. 00:00:00/00:00:10 (0%)");

    controller->gotoEnd();
    EXPECT_EQ(messages.last(), "End");
    controller->gotoBeginning();
    EXPECT_EQ(messages.last(), "Beginning");
    controller->stepForward();
    EXPECT_EQ(messages.last(), "Next Frame");
    controller->play();
    EXPECT_EQ(messages.last(), "Play");
    // The engine takes the rate on its command thread.
    ASSERT_TRUE(waitFor([&] { return controller->movie()->rate() != 0; }));
    // This action toggles, and it pauses only if the movie already has a rate. Without the wait
    // above it could still find the movie paused.
    controller->playAction();
    EXPECT_EQ(messages.last(), "Pause");
}

TEST_F(ControllerTest, ASeekPastTheEndOpensTheNextItemInstead)
{
    const QString second = clip("pastb", 4);
    setDisplayPlaylist({clip("pasta", 4), second});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    // Switched on by hand, so that finding the buttons off below shows that opening the next item
    // did it.
    controller->enableControlButton();
    messages.clear();
    // Interval 1 is 60 s, far past the end of a 4 s clip. The next item must be open when the call
    // returns, and no "Forward" text may appear for a seek that didn't happen.
    controller->seekForward(1);
    EXPECT_EQ(openedPath(), second);
    EXPECT_FALSE(controller->isEnableControlButton());
    EXPECT_TRUE(messages.filter("Forward").isEmpty());
    EXPECT_EQ(controller->displayPlaylist().currentItem()->movieURL().toLocalFile(), second);
    // Both playlists must point at the very same item object, not just at equal paths.
    EXPECT_EQ(controller->playlist().currentItem(), controller->displayPlaylist().currentItem());
}

TEST_F(ControllerTest, SeekTagsFollowTheModifiers)
{
    setDisplayPlaylist({clip("tags", 10)});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    ASSERT_TRUE(pauseAndWait());
    controller->seekAction(100);
    EXPECT_EQ(messages.last(), "End");
    controller->seekAction(-100);
    EXPECT_EQ(messages.last(), "Beginning");
    controller->seekAction(-1);
    EXPECT_EQ(messages.last(), "Previous Frame");
    messages.clear();
    // A tag with no meaning is ignored without a message.
    controller->seekAction(7);
    EXPECT_TRUE(messages.isEmpty());

    // The seek bar asks for its value, on every drag but not on the release.
    SeekSlider &slider = *window.seekSlider();
    ASSERT_TRUE(waitFor([&] { return slider.isEnabled(); }));
    // Pressed at half the slider's width, which is about 5 s of the 10 s clip. The tolerance of 1
    // s below leaves room for the handle and the margins.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(slider.width() / 2.0, 5), QPointF(), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers before it returns, so the event can live on the stack and the message
    // can be read on the next line.
    QCoreApplication::sendEvent(&slider, &press);
    EXPECT_EQ(messages.last(), controller->stringByGotoTime(slider.value()));
    EXPECT_NEAR(slider.value(), 5, 1);
}

TEST_F(ControllerTest, ThePlayRateIsClampedAndRoundedToTenths)
{
    // 3.7 is cut to the upper limit 3.0, 0.24 is raised to the lower limit 0.5, and 1.26 lies
    // between them and is rounded to 1.3.
    const struct { float asked, stored; const char *message; } cases[] = {
        {3.7f, 3.0f, "Play Rate 3.0x"}, {0.24f, 0.5f, "Play Rate 0.5x"}, {1.26f, 1.3f, "Play Rate 1.3x"},
    };
    // Without a movie the rate is still stored, ready for the next one.
    for (const auto &c : cases) {
        controller->setPlayRate(c.asked);
        EXPECT_FLOAT_EQ(controller->playRate(), c.stored);
    }
    setDisplayPlaylist({clip("rate", 3)});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    // The same values with a movie open: now each call also shows a message, and the engine has to
    // follow.
    for (const auto &c : cases) {
        controller->setPlayRate(c.asked);
        EXPECT_EQ(messages.last(), c.message);
        // Paused and played again at once: the engine takes the new rate.
        EXPECT_TRUE(waitFor([&] { return controller->movie()->rate() == c.stored; })) << c.stored;
    }
    // Tag 0 resets to 1.0, and 1 and -1 step by a tenth: 1.0, 1.1, 1.0, 0.9. Another tag, such as
    // 5, leaves the rate alone.
    controller->rateAction(0);
    EXPECT_FLOAT_EQ(controller->playRate(), 1.0f);
    controller->rateAction(1);
    EXPECT_FLOAT_EQ(controller->playRate(), 1.1f);
    controller->rateAction(-1);
    controller->rateAction(-1);
    EXPECT_FLOAT_EQ(controller->playRate(), 0.9f);
    controller->rateAction(5);
    EXPECT_FLOAT_EQ(controller->playRate(), 0.9f);
}

TEST_F(ControllerTest, RangeRepeatJumpsBackAndPlayStartsInsideTheRange)
{
    setDisplayPlaylist({clip("repeat", 6)});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    ASSERT_TRUE(pauseAndWait());
    controller->gotoTime(1.5f);
    ASSERT_TRUE(waitForTimeNear(1.5f));
    // Tag -1 starts the range at the current time. The text drops fractions, so 1.5 s reads
    // 00:00:01 and the end at 2.5 s reads 00:00:02.
    controller->rangeRepeatAction(-1);
    EXPECT_EQ(messages.last(), "Range Repeat Beginning 00:00:01");
    controller->setRangeRepeatEnd(2.5f);
    EXPECT_EQ(messages.last(), "Range Repeat End 00:00:02");

    // Played past the end, the movie goes back to the beginning of the range.
    controller->play();
    ASSERT_TRUE(waitFor([&] { return controller->movie()->rate() != 0; }));
    ASSERT_TRUE(waitForTime(2.4f));
    float latest = 0;
    EXPECT_TRUE(waitFor([&] {
        // Keeps the highest time seen. A time below 2 s counts as the jump back only after 2.5 s
        // has been passed; otherwise a reading from before the end could satisfy the wait.
        latest = std::max(latest, currentTime());
        return latest > 2.5f && currentTime() < 2.0f;
    })) << latest;
    // The jump must come within half a second of the range's end, well before the end of the 6 s
    // clip.
    EXPECT_LT(latest, 3.0f);

    // Play before the range starts at its beginning.
    ASSERT_TRUE(pauseAndWait());
    // Start 4 and length 1 make the range 4 s to 5 s, while the movie stands at about 2 s. Play
    // has to jump to 4 s; the bounds below allow for an inexact seek and for playback running on.
    controller->setRangeRepeatRange({4, 1});
    controller->playAction();
    EXPECT_TRUE(waitFor([&] { return currentTime() >= 3.9f && currentTime() < 5.5f; })) << currentTime();

    // A length of 0 means no range, whatever the start.
    controller->setRangeRepeatRange({3, 0});
    EXPECT_FALSE(window.seekSlider()->repeatEnabled());
    controller->rangeRepeatAction(0);
    EXPECT_EQ(messages.last(), "Range Repeat Clear");
}

TEST_F(ControllerTest, TheEndOfOneItemOpensTheNextOnce)
{
    const QString second = clip("nextb", 3);
    // The third item shows up a double step: a second move would open it.
    setDisplayPlaylist({clip("nexta", 1), second, clip("nextc", 3)});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    ASSERT_TRUE(waitFor([&] { return openedPath() == second; }));
    // The first clip's late notifications do not move on again: its threads
    // have stopped, what they posted is handed out here.
    settle();
    EXPECT_EQ(openedPath(), second);
    EXPECT_EQ(controller->displayPlaylist().currentItem()->movieURL().toLocalFile(), second);
}

TEST_F(ControllerTest, AnEndNotificationOfAClosedMovieIsIgnored)
{
    const QString second = clip("lateb", 3);
    setDisplayPlaylist({clip("latea", 3), second, clip("latec", 3)});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    // The end arrives while the user moves on to the next recording.
    NotificationCenter::defaultCenter().post(ZMovieEndNotification, controller->movie());
    // The posted notification names the movie that is closed here, and it is handed out only in
    // settle(). Taken for the end of the current movie, it would move the list on to the third
    // clip.
    controller->openNextPlaylistItem();
    EXPECT_EQ(openedPath(), second);
    settle();
    EXPECT_EQ(openedPath(), second);
}

TEST_F(ControllerTest, AClipUnderOneSecondHasNoShareOfItsDurationAndEndsByItsNotification)
{
    const QString after = clip("aftershort", 3);
    setDisplayPlaylist({clip("short", 0.5), after});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    // A length of 0.5 s counts as 0, so a share of the duration would mean dividing by zero. The
    // text must show 0% instead.
    EXPECT_FLOAT_EQ(controller->movie()->duration(), 0);
    EXPECT_EQ(controller->stringByGotoTime(0.4f), "00:00:00/00:00:00 (0%)");
    // Called directly, so that the right field is filled in before the clip ends. With no duration
    // it shows zero without a minus sign.
    controller->updateTimeUI();
    EXPECT_EQ(window.rTimeTextField()->text(), "00:00:00");
    ASSERT_TRUE(waitFor([&] { return openedPath() == after; }));
}

TEST_F(ControllerTest, TheClipEdgesMuteOnlyTheMovieAndKeepTheUsersMute)
{
    const QString path = clip("mute", 4);
    setDisplayPlaylist({path});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    // The beginning is an edge too: the buttons are off right after opening and come on once the
    // clip has played a little.
    EXPECT_FALSE(controller->isEnableControlButton());
    ASSERT_TRUE(waitFor([&] { return controller->isEnableControlButton(); }));
    EXPECT_FALSE(controller->movie()->muted());
    ASSERT_TRUE(pauseAndWait());

    // In the last 0.3 s the movie is silent and the buttons cannot be used;
    // back in the clip the sound returns. Paused seeks report their time too.
    const auto seekAndWait = [&](float time, bool enabled) {
        // The button state serves as the sign that the controller has handled the new time; the
        // mute is checked only after that.
        controller->gotoTime(time);
        return waitFor([&] { return controller->isEnableControlButton() == enabled; });
    };
    // The clip lasts 4 s, so its end edge begins at 3.7 s: 3.8 lies inside it, and 1 s is clear of
    // both edges.
    ASSERT_TRUE(seekAndWait(3.8f, false));
    ASSERT_EQ(openedPath(), path);
    EXPECT_TRUE(controller->movie()->muted());
    ASSERT_TRUE(seekAndWait(1, true));
    EXPECT_FALSE(controller->movie()->muted());

    // A mute the user chose stays through both edges.
    controller->movie()->setMuted(true);
    // The same way in and out as before, but muted beforehand. Leaving the edge must bring back
    // the earlier state, not simply turn the sound on.
    ASSERT_TRUE(seekAndWait(3.8f, false));
    ASSERT_TRUE(seekAndWait(1, true));
    ASSERT_EQ(openedPath(), path);
    EXPECT_TRUE(controller->movie()->muted());
}

TEST_F(ControllerTest, TheTimeFieldsFollowTheMovie)
{
    EXPECT_EQ(window.lTimeTextField()->text(), "--:--:--");
    EXPECT_EQ(window.rTimeTextField()->text(), "--:--:--");
    EXPECT_FALSE(window.seekSlider()->isEnabled());
    // Without a movie every command is ignored.
    controller->play();
    // Shows no message and must not fail for want of a movie.
    controller->seekForward(0);
    controller->gotoTime(3);
    EXPECT_TRUE(messages.isEmpty());

    // Over a minute long, so that the minutes show as well: at 10 s there are 65 - 10 = 55 s left,
    // and the whole duration reads 00:01:05.
    setDisplayPlaylist({clip("fields", 65)});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    // The button names what a click would do, so it reads "Pause" while the movie plays.
    ASSERT_TRUE(waitFor([&] { return window.playButton()->text() == "Pause"; }));
    controller->pause();
    EXPECT_TRUE(waitFor([&] { return window.playButton()->text() == "Play"; }));
    controller->gotoTime(10);
    ASSERT_TRUE(waitForTimeNear(10));
    ASSERT_TRUE(waitFor([&] { return window.lTimeTextField()->text() == "00:00:10"; }));
    EXPECT_EQ(window.rTimeTextField()->text(), "-00:00:55");
    // A click on the right field switches it to the duration and back.
    QTest::mouseClick(window.rTimeTextField(), Qt::LeftButton);
    EXPECT_EQ(window.rTimeTextField()->text(), "00:01:05");
    QTest::mouseClick(window.rTimeTextField(), Qt::LeftButton);
    EXPECT_EQ(window.rTimeTextField()->text(), "-00:00:55");
    EXPECT_TRUE(window.seekSlider()->isEnabled());
    EXPECT_NEAR(window.seekSlider()->value(), 10, 0.2);
    controller->play();
    ASSERT_TRUE(waitFor([&] { return window.playButton()->text() == "Pause"; }));

    // Closing must put the fields and buttons back before it returns, so nothing is waited for
    // here.
    controller->closeMovie();
    EXPECT_EQ(window.lTimeTextField()->text(), "--:--:--");
    EXPECT_FALSE(window.seekSlider()->isEnabled());
    EXPECT_FALSE(window.nextSeekButton()->isEnabled());
}

TEST_F(ControllerTest, TheMovieViewsKeysReachTheController)
{
    setDisplayPlaylist({clip("keys", 4)});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    ASSERT_TRUE(pauseAndWait());
    ZMovieView *view = window.movieView();
    // The clip was paused first, so the space key, which toggles, must show "Play". The event goes
    // straight to the view and needs no keyboard focus.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
    QCoreApplication::sendEvent(view, &space);
    EXPECT_EQ(messages.last(), "Play");
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &escape);
    // Escape closes the movie before sendEvent() returns.
    EXPECT_EQ(controller->movie(), nullptr);
}

// Zoom, from the Window menu or the window manager's maximise, moves the
// window to the middle of the screen's visible area and back, its
// subtitles hidden while it moves; without a movie it does nothing.
TEST_F(ControllerTest, ZoomCentresTheWindowAndReturnsIt)
{
    window.move(10, 10);
    ASSERT_TRUE(waitFor([&] { return window.frameGeometry().topLeft() == QPoint(10, 10); }));
    window.zoom();
    // Moves reach the window through events. Handing them out first makes sure that an unwanted
    // move would be seen.
    settle();
    EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(10, 10));

    setDisplayPlaylist({clip("zoom", 5)});
    ASSERT_TRUE(controller->openCurrentPlaylistItem());
    controller->pause();
    window.movieView()->setSubtitleVisible(true);
    const QPoint centred = window.frameRectForScreen().topLeft();
    // If the window were centred at (10, 10) already, no move could be told from standing still.
    ASSERT_NE(centred, QPoint(10, 10));
    window.zoom();
    // The subtitles must be hidden as soon as zoom() returns and come back only later, so this is
    // checked at once and the return is polled.
    EXPECT_FALSE(window.movieView()->subtitleVisible());
    EXPECT_TRUE(waitFor([&] { return window.frameGeometry().topLeft() == centred; }));
    EXPECT_TRUE(waitFor([&] { return window.movieView()->subtitleVisible(); }));
    EXPECT_TRUE(window.isZoomed());
    // A second zoom goes back to the place the window had before the first.
    window.zoom();
    EXPECT_TRUE(waitFor([&] { return window.frameGeometry().topLeft() == QPoint(10, 10); }));
    EXPECT_FALSE(window.isZoomed());

    // The window manager's maximise zooms, and the window keeps its size.
    const QSize size = window.size();
    // The window stands at (10, 10) again, so the maximise must centre it. The maximised state
    // itself must not stay, or the window would fill the screen and lose its size.
    window.setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(waitFor([&] { return window.frameGeometry().topLeft() == centred; }));
    EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);
    EXPECT_EQ(window.size(), size);

    // The Window menu's item.
    QMenuBar *bar = window.menuBar();
    QAction *zoomItem = nullptr;
    // Looks through the menus of the bar itself, not through submenus, and finds the item by its
    // text.
    for (QAction *menu : bar->actions())
        if (menu->menu())
            for (QAction *item : menu->menu()->actions())
                if (item->text() == "Zoom")
                    zoomItem = item;
    ASSERT_NE(zoomItem, nullptr);
    // The maximise left the window zoomed, so the item takes it back rather than to the centre.
    zoomItem->trigger();
    EXPECT_TRUE(waitFor([&] { return window.frameGeometry().topLeft() == QPoint(10, 10); }));
}
