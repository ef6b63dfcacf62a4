// The full-screen browser with a stand-in controller and hand-stepped time:
// the arrow keys' repeat limit, the keys that open and go back, the preview
// that follows only a selection at rest, the sliding selection box, the
// marquee of a long name and the empty level.
#include "Interface/FullNavDelegate.h"
#include "Interface/FullNavListView.h"
#include "Interface/FullNavSelBox.h"
#include "Interface/FullNavView.h"
#include "Interface/FullWindow.h"
#include "Platform/UserDefaults.h"
#include "Shared/ZelvikSettingsKeys.h"
#include "View/ZMovieView.h"
#include "View/ZMovieViewDelegate.h"
#include "support/ManualTimerScheduler.h"
#include "support/NavigationFolder.h"
#include "support/ViewFixtures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Records what the navigation asks of its controller. The overload without an option is stored
// with -1, so a full opening can be told from a preview, which passes 2; closes and ends count the
// calls.
struct FakeNavDelegate : FullNavDelegate {
    ZMovie *movie() const override { return nullptr; }
    void openFile(const QString &path, int option) override { opened.push_back({path, option}); }
    void openFile(const QString &path) override { opened.push_back({path, -1}); }
    void openURL(const QUrl &) override {}
    void closeMovie() override { ++closes; }
    void endFullNavigation() override { ++ends; }

    std::vector<std::pair<QString, int>> opened;
    int closes = 0;
    int ends = 0;
};

// Escape on the movie playing full size goes back to the list, as the
// controller's full-screen command does in the navigation.
struct NavigationMovieViewDelegate : ZMovieViewDelegate {
    // Reports full screen once the window has left the list for the movie; a null window counts as
    // not full screen. fullScreenAction() has no such check, so show() sets window before it
    // attaches this delegate.
    bool isFullScreen() const override { return window && !window->isNavigating(); }
    bool isDesktopBackground() const override { return false; }
    void fullScreenAction() override { window->closeCurrent(); }
    void desktopBackgroundAction() override {}
    void playAction() override {}
    void closeMovie() override {}
    void scrollWheelAction(QWheelEvent *) override {}
    void updateLetterBoxHeightMenuItems() override {}

    FullWindow *window = nullptr;
};

// A test calls show() first, since it builds the window and sets nav and delegate, and then steps
// through key(), tap() and scheduler.advance(). Keys are delivered at once and need no event loop;
// listing a folder takes real time and is waited for.
class FullNavViewTest : public testing::Test {
protected:
    // The browsed folder holds copies of the test clip under the names
    // given; a name ending in "/" is a folder holding one clip.
    void show(const QStringList &names)
    {
        for (const QString &name : names) {
            if (name.endsWith(u'/')) {
                ASSERT_TRUE(QDir(folder.path()).mkpath(name));
                ASSERT_TRUE(QFile::copy(TestSupport::NavigationFolder::clipPath(), folder.filePath(name + "inner.avi")));
            } else {
                ASSERT_TRUE(QFile::copy(TestSupport::NavigationFolder::clipPath(), folder.filePath(name)));
            }
        }
        // Set before the window is built on the same defaults, which tell it the folder to browse.
        UserDefaults::standard().setObject(folder.path(), ZKey::FullNavPath);
        delegate = &fakeDelegate;
        movieView = new ZMovieView(&window);
        host = std::make_unique<FullWindow>(nullptr, fakeDelegate, scheduler, UserDefaults::standard());
        host->resize(1600, 1000);
        host->setMovieView(movieView);
        movieViewDelegate.window = host.get();
        movieView->setDelegate(&movieViewDelegate);
        host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get(), TestSupport::windowExposedTimeoutMs));
        nav = host->navView();
        // Waits in real time while the scheduler's clock stands still, so the delays tested later
        // count from the test's own advance() calls.
        ASSERT_TRUE(QTest::qWaitFor([&] { return nav->levelCount() == 1; }, 30000)) << "the root is listed";
    }
    void TearDown() override
    {
        // The window goes first, while the scheduler and the delegates it was given still exist.
        // The key is then removed because the standard defaults outlive the fixture.
        host.reset();
        UserDefaults::standard().removeObjectForKey(ZKey::FullNavPath);
    }

    void key(int key, bool autoRepeat = false)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(nav, &press);
    }
    void release(int key)
    {
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(nav, &up);
    }
    // The release lifts the repeat limit, so several taps in a row each move the selection with no
    // time passing.
    void tap(int k)
    {
        key(k);
        release(k);
    }
    int selection() const { return nav->currentList()->selectedIndex(); }
    QString selectedName() const { return nav->currentList()->selectedItem()->name(); }
    // The count alone is not enough: a level that is still being listed does not pass.
    bool waitForLevels(int count)
    {
        return QTest::qWaitFor([&] { return nav->levelCount() == count && !nav->isListing(); }, 30000);
    }

    QTemporaryDir folder;
    TestSupport::ManualTimerScheduler scheduler;
    QWidget window;
    ZMovieView *movieView = nullptr;
    FakeNavDelegate fakeDelegate;
    FakeNavDelegate *delegate = nullptr;
    NavigationMovieViewDelegate movieViewDelegate;
    std::unique_ptr<FullWindow> host;
    FullNavView *nav = nullptr;
};

// The tests count on these rows in this order: the four movies at 0 to 3, the folder at 4.
const QStringList sweepFolder{"movie 1.avi", "movie 2.avi", "movie 3.avi", "movie 4.avi", "sub/"};

}

TEST_F(FullNavViewTest, HeldArrowsMoveTheSelectionAtMostEvery20Milliseconds)
{
    show(sweepFolder);
    key(Qt::Key_Down);
    EXPECT_EQ(selection(), 1);
    key(Qt::Key_Down, true);
    EXPECT_EQ(selection(), 1) << "a repeat at once is dropped";
    scheduler.advance(0.019);
    key(Qt::Key_Down, true);
    EXPECT_EQ(selection(), 1);
    // Now 0.019 + 0.002 = 0.021 s have passed since the move to row 1. The repeat dropped at 0.019
    // must not restart the interval, or the next one would be dropped too.
    scheduler.advance(0.002);
    key(Qt::Key_Down, true);
    EXPECT_EQ(selection(), 2) << "0.02 s after the last move";
    release(Qt::Key_Down);
    key(Qt::Key_Up);
    EXPECT_EQ(selection(), 1) << "a new press after the release moves at once";
    key(Qt::Key_A);
    EXPECT_EQ(selection(), 1);
}

TEST_F(FullNavViewTest, SpaceReturnAndEnterOpenAFolderAndEscapeGoesBackThenEnds)
{
    show(sweepFolder);
    for (int i = 0; i < 4; ++i)
        tap(Qt::Key_Down);
    ASSERT_EQ(selectedName(), "sub");
    key(Qt::Key_A);
    EXPECT_EQ(nav->levelCount(), 1) << "a letter does nothing";
    // Each pass has to end at the root with "sub" selected, or the next key would open something
    // else.
    for (int open : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        key(open);
        ASSERT_TRUE(waitForLevels(2)) << open;
        EXPECT_EQ(selectedName(), "inner.avi");
        EXPECT_TRUE(nav->canCloseCurrent());
        key(Qt::Key_Escape);
        ASSERT_TRUE(waitForLevels(1));
        EXPECT_EQ(selectedName(), "sub") << "the parent level keeps its selection";
        EXPECT_EQ(delegate->ends, 0);
    }
    EXPECT_FALSE(nav->canCloseCurrent());
    key(Qt::Key_Escape);
    EXPECT_EQ(delegate->ends, 1) << "Escape at the root ends the navigation";
    // Folders are opened without the delegate, and the clock stands still in this test, so no
    // preview falls due either.
    EXPECT_TRUE(delegate->opened.empty());
}

TEST_F(FullNavViewTest, OnlyTheMovieOnWhichTheSelectionRestsHalfASecondIsPreviewed)
{
    show(sweepFolder);
    // The moves come at 0.3, 0.4 and 0.5 s. At 0.99 s the last row has rested for 0.49 s, at 1.01
    // s for 0.51 s. A delay that the moves did not restart would have opened a movie at 0.5 s.
    scheduler.advance(0.3);
    for (int i = 0; i < 3; ++i) {
        tap(Qt::Key_Down);
        scheduler.advance(0.1);
    }
    scheduler.advance(0.39);
    EXPECT_TRUE(delegate->opened.empty()) << "nothing rested for 0.5 s";
    scheduler.advance(0.02);
    ASSERT_EQ(delegate->opened.size(), 1u);
    EXPECT_EQ(delegate->opened[0].first, folder.filePath("movie 4.avi"));
    EXPECT_EQ(delegate->opened[0].second, 2) << "the whole folder into the playlist";
    EXPECT_TRUE(movieView->isVisible());
    EXPECT_EQ(movieView->geometry(), nav->previewRect());
    // At a width of 584 the height is 584 * 360 / 640 = 328.5, cut to 328; half of that above the
    // window's middle at 500 puts the top at 336.
    EXPECT_EQ(nav->previewRect(), QRect(156, 500 - 164, 584, 328)) << "640 x 360 in the left half";

    // A folder row closes the preview.
    key(Qt::Key_Down);
    scheduler.advance(0.5);
    EXPECT_EQ(delegate->closes, 1);
    EXPECT_FALSE(movieView->isVisible());
    EXPECT_EQ(delegate->opened.size(), 1u);
}

TEST_F(FullNavViewTest, AMovieOpensOverTheWholeWindowAndEscapeReturnsToTheList)
{
    show(sweepFolder);
    key(Qt::Key_Return);
    ASSERT_EQ(delegate->opened.size(), 1u);
    // The clock has not moved, so this entry comes from Return and not from a preview; -1 marks
    // the overload without an option.
    EXPECT_EQ(delegate->opened[0], std::make_pair(folder.filePath("movie 1.avi"), -1));
    EXPECT_TRUE(nav->isHidden());
    EXPECT_EQ(movieView->geometry(), host->rect());
    // The movie view has the keys: Escape there goes back to the list.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(movieView, &escape);
    EXPECT_FALSE(nav->isHidden());
    EXPECT_EQ(nav->levelCount(), 1);
    EXPECT_EQ(delegate->ends, 0);
}

TEST_F(FullNavViewTest, TheSelectionBoxSlidesInAFifthOfASecond)
{
    show(sweepFolder);
    FullNavListView *list = nav->listView();
    const QRect from = list->selBox()->geometry();
    EXPECT_EQ(from, list->selBoxRect());
    // The box is 60 points wider than the row on each side, 37 higher and lower.
    EXPECT_EQ(from.width(), list->width() + 120);
    EXPECT_EQ(from.height(), int(list->itemHeight()) + 74);
    key(Qt::Key_Down);
    // selBoxRect() gives the place of the new selection at once, while the box's own geometry
    // follows with the clock.
    const QRect to = list->selBoxRect();
    EXPECT_EQ(to.y() - from.y(), int(list->itemHeight()));
    EXPECT_TRUE(list->isSliding());
    scheduler.advance(0.1);
    EXPECT_NEAR(list->selBox()->geometry().y(), (from.y() + to.y()) / 2.0, 2);
    scheduler.advance(0.1);
    EXPECT_EQ(list->selBox()->geometry(), to);
    EXPECT_FALSE(list->isSliding());
}

TEST_F(FullNavViewTest, ALongSelectedNameScrollsOneSecondAfterTheSlideAndStopsWhenTheSelectionMoves)
{
    show({"a.avi", "the movie whose name is far too long to fit in its row of the list.avi"});
    FullNavListView *list = nav->listView();
    EXPECT_EQ(list->nameScrollItem(), nullptr) << "a name that fits never scrolls";
    // Longer than the 0.2 s slide and the 1 s wait together, so a scroll would have shown by now.
    scheduler.advance(2);
    EXPECT_EQ(list->itemNameScrollSize(), 0);

    tap(Qt::Key_Down);
    scheduler.advance(0.2);
    ASSERT_NE(list->nameScrollItem(), nullptr);
    scheduler.advance(0.99);
    EXPECT_EQ(list->itemNameScrollSize(), 0);
    // That makes 0.99 + 0.51 = 1.5 s after the slide, so 0.5 s of scrolling at 100 points a second
    // gives 50.
    scheduler.advance(0.51);
    EXPECT_NEAR(list->itemNameScrollSize(), 50, 1.5) << "100 points a second";
    key(Qt::Key_Up);
    EXPECT_EQ(list->itemNameScrollSize(), 0) << "stopped at once";
    // Well past the 1.2 s a scroll needs to start: the stopped one does not resume, and the short
    // name does not begin one.
    scheduler.advance(3);
    EXPECT_EQ(list->itemNameScrollSize(), 0);
}

TEST_F(FullNavViewTest, AnEmptyLevelDrawsItsTextAndNoBoxAndOpensNothing)
{
    show({});
    EXPECT_EQ(nav->currentList()->count(), 0);
    EXPECT_EQ(nav->currentList()->selectedIndex(), -1);
    EXPECT_TRUE(nav->listView()->selBoxRect().isEmpty());
    for (int k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Return})
        key(k);
    scheduler.advance(1);
    EXPECT_TRUE(delegate->opened.empty());
    const QImage drawn = nav->listView()->grab().toImage();
    // Counting light pixels shows that text is drawn without tying the test to a font or to exact
    // glyph shapes.
    int bright = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            bright += qGray(drawn.pixel(x, y)) > 200;
    EXPECT_GT(bright, 100) << "\"No movie file\" is drawn";
}
