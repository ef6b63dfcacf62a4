#include "Movie/ZMovie_FFMPEG.h"
#include "Platform/LibraryCodePages.h"
#include "ShownMovieView.h"
#include "View/ImageLayer.h"
#include "View/ZMovieLayer.h"
#include "View/ZMovieViewDelegate.h"
#include "View/ZMovieViewLayer.h"
#include "support/MovieFixtures.h"
#include "support/ProcessMemory.h"
#include "support/ViewFixtures.h"

#include <QTest>
#include <gtest/gtest.h>

using TestSupport::FfmpegFixture;

namespace {

// One second of red, then one of blue, at 10 pictures a second.
const FfmpegFixture redThenBlueFile("view-red-blue.avi",
                                    {"-f", "lavfi", "-i", "color=c=red:s=320x180:r=10:d=1", "-f", "lavfi", "-i",
                                     "color=c=blue:s=320x180:r=10:d=1", "-filter_complex", "[0][1]concat=n=2",
                                     "-c:v", "mpeg4", "-q:v", "2", "-g", "5"});
QString redThenBlue()
{
    return redThenBlueFile.path();
}

// Bars of each picture shape: 16:9, 4:3, 2.4:1.
struct BarsClip {
    int width, height;
    FfmpegFixture file;
};
BarsClip barsClip(int width, int height)
{
    const QString size = QString("%1x%2").arg(width).arg(height);
    return {width, height,
            FfmpegFixture("view-bars-" + size + ".avi", {"-f", "lavfi", "-i", "smptebars=size=" + size + ":rate=10",
                                                         "-t", "1", "-pix_fmt", "yuv422p", "-c:v", "ffv1"})};
}
const BarsClip barsClips[] = {barsClip(640, 360), barsClip(640, 480), barsClip(720, 300)};

QRgb centre(ZMovieView &view)
{
    return view.grabFramebuffer().pixel(view.width() / 2, view.height() / 2);
}

class MoviePlaybackViewTest : public ShownMovieViewTest {
protected:
    void TearDown() override
    {
        view.setMovie(nullptr);
        if (movie)
            movie->cleanup();
    }
    // Opens the clip paused, as the controller does, and waits for its
    // first picture to be on the screen. The movie's clock runs from the
    // moment the view tells it so, at the end of the buffer swap that shows
    // the drawing, which may come well after the drawing itself: a test that
    // moved the clock meanwhile would find the clock started later than it
    // thinks, and its steps no longer halfway between two pictures.
    void open(const QString &path)
    {
        movie = openMovie(path, clock);
        view.hideLogo();
        bool pictureOnScreen = false;
        const QMetaObject::Connection swaps = QObject::connect(
            &view, &ZMovieView::frameSwapped, [&] { pictureOnScreen = pictureOnScreen || shown() > 0; });
        view.setMovie(movie.get());
        movie->gotoTime(0);
        const bool onScreenInTime = QTest::qWaitFor([&] { return pictureOnScreen; }, 20000);
        QObject::disconnect(swaps);
        ASSERT_TRUE(onScreenInTime);
    }
    uint64_t shown() const { return view.rootLayer()->movie()->picturesShown(); }

public:
    std::unique_ptr<ZMovie_FFmpeg> movie;
};

}

TEST_F(MoviePlaybackViewTest, BarsOfAClipFillThePictureRectangle)
{
    for (const BarsClip &c : barsClips) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const TestSupport::Bars bars = TestSupport::makeBars("smptebars", c.width, c.height);
        open(c.file.path());
        TestSupport::expectBarsShown(view.grabFramebuffer(), bars,
                                     TestSupport::fittedFrame(QSizeF(750, 420), QSizeF(c.width, c.height)));
        view.setMovie(nullptr);
        movie->cleanup();
        movie.reset();
    }
}

// The shaders a movie's picture needs are built by its first picture at the
// latest; once that drawing is on screen the compiler's code is handed back
// (on a worker: dropping the mappings takes milliseconds). Kept, it stays
// resident while the movie plays (tens of MB with Mesa's software renderer).
TEST_F(MoviePlaybackViewTest, TheShaderCompilersCodeIsHandedBackOnceAMoviesFirstPictureIsShown)
{
    if (TestSupport::libraryCode(LibraryCodePages::shaderCompiler).mappedKiB == 0)
        GTEST_SKIP() << "the OpenGL driver builds its shaders without libLLVM";
    open(redThenBlue());
    EXPECT_TRUE(QTest::qWaitFor(
        [] { return TestSupport::libraryCode(LibraryCodePages::shaderCompiler).residentKiB < 1024; }, 20000));
    // Its later pictures build nothing new.
    const uint64_t first = shown();
    movie->gotoTime(1.5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown() > first; }, 20000));
    EXPECT_LT(TestSupport::libraryCode(LibraryCodePages::shaderCompiler).residentKiB, 1024);
}

TEST_F(MoviePlaybackViewTest, LogoShowsWithoutAMovieAndHidesWithOne)
{
    EXPECT_FALSE(view.rootLayer()->icon()->isHidden());
    EXPECT_NE(centre(view) & 0xffffff, 0u);
    open(redThenBlue());
    EXPECT_TRUE(view.rootLayer()->icon()->isHidden());
    EXPECT_EQ(centre(view) & 0xffffff, qRgb(254, 0, 0) & 0xffffff) << std::hex << centre(view);
}

TEST_F(MoviePlaybackViewTest, PausedMovieRedrawsAfterASeek)
{
    open(redThenBlue());
    const uint64_t before = shown();
    movie->gotoTime(1.5f);
    // Nothing but the event loop runs: the time notification asks for the redraw.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown() > before; }, 20000));
    EXPECT_FALSE(view.displayLink().isRunning());
    EXPECT_NEAR(movie->currentTime(), 1.5, 0.25);
    const QRgb shownColour = centre(view);
    EXPECT_LT(qRed(shownColour), 10);
    EXPECT_GT(qBlue(shownColour), 240);
}

TEST_F(MoviePlaybackViewTest, PlayingDrawsAtEachRefreshAndPausingStops)
{
    open(redThenBlue());
    movie->setRate(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.displayLink().isRunning(); }, 20000));
    // Steps of a picture's length, halfway between two pictures: each step
    // makes one more picture due, drawn at a refresh once it is decoded.
    clock.advance(0.05);
    for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE(step);
        const uint64_t before = shown();
        clock.advance(0.1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown() > before; }, 20000));
    }
    EXPECT_NEAR(view.currentFps(), 10, 1);
    movie->setRate(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.displayLink().isRunning(); }, 20000));
    settle();
    const uint64_t paused = shown();
    clock.advance(1);
    settle();
    EXPECT_EQ(shown(), paused);
}

TEST_F(MoviePlaybackViewTest, EscapeClosesTheMovieAndShowsTheLogo)
{
    // The controller's part of Escape: it closes the movie and takes it from the view.
    class Controller : public ZMovieViewDelegate {
    public:
        explicit Controller(MoviePlaybackViewTest &test) : _test(test) {}
        bool isFullScreen() const override { return false; }
        bool isDesktopBackground() const override { return false; }
        void fullScreenAction() override {}
        void desktopBackgroundAction() override {}
        void playAction() override {}
        void closeMovie() override
        {
            _test.view.setMovie(nullptr);
            _test.movie->cleanup();
            _test.movie.reset();
        }
        void scrollWheelAction(QWheelEvent *) override {}
        void updateLetterBoxHeightMenuItems() override {}

    private:
        MoviePlaybackViewTest &_test;
    } controller(*this);
    view.setDelegate(&controller);
    open(redThenBlue());
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_EQ(movie, nullptr);
    EXPECT_EQ(view.movie(), nullptr);
    EXPECT_EQ(view.rootLayer()->movie(), nullptr);
    EXPECT_FALSE(view.rootLayer()->icon()->isHidden());
    EXPECT_TRUE(view.isVisible());
    view.setDelegate(nullptr);
}
