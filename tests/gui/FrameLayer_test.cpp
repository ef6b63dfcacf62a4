#include "Movie/ZMovie.h"
#include "ShownMovieView.h"
#include "View/ZMovieLayer_FFMPEG.h"
#include "View/ZMovieViewLayer.h"
#include "support/ViewFixtures.h"

#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

// A movie that hands out the pictures it is given and posts its
// notifications from a thread of its own, as an engine does.
class ScriptedMovie : public ZMovie {
public:
    explicit ScriptedMovie(const TestSupport::Bars &bars) : _bars(bars)
    {
        _adjustedSize = QSizeF(bars.width, bars.height);
        _picture = std::make_shared<ZPicture>(ZPicture{reinterpret_cast<uint8_t *>(_bars.uyvy.data()), bars.width,
                                                       bars.height, bars.width * 2, 0, {}});
    }
    float rate() const override { return _rate; }
    ZPictureRef nextImage(std::optional<uint64_t> hostTime) override
    {
        std::lock_guard lock(_mutex);
        _stamps.push_back(hostTime);
        return std::exchange(_pending, nullptr);
    }
    // A new picture is due, as after a seek: the engine reports its time.
    void decodePicture()
    {
        {
            std::lock_guard lock(_mutex);
            _pending = _picture;
        }
        postFromEngine(ZMovieCurrentTimeNotification);
    }
    void setRateFromEngine(float rate)
    {
        _rate = rate;
        postFromEngine(ZMovieRateChangeNotification);
    }
    void setDisplayShowsPictures(bool shows) override { _displayShows = shows; }
    void pictureShown(uint64_t hostTime) override { _lastShown = hostTime; }
    // What the display told last: whether it shows the pictures (none
    // before it told), and when it last showed one (0: never).
    std::optional<bool> displayShows() const { return _displayShows; }
    uint64_t lastShown() const { return _lastShown; }
    size_t requests()
    {
        std::lock_guard lock(_mutex);
        return _stamps.size();
    }
    // The stamp of the last request; none for a request outside a refresh.
    std::optional<uint64_t> lastStamp()
    {
        std::lock_guard lock(_mutex);
        return _stamps.empty() ? std::nullopt : _stamps.back();
    }

private:
    void postFromEngine(const QString &name)
    {
        std::thread([this, name] { NotificationCenter::defaultCenter().post(name, this); }).join();
    }
    TestSupport::Bars _bars;
    ZPictureRef _picture, _pending;
    std::vector<std::optional<uint64_t>> _stamps;
    std::atomic<float> _rate{0};
    std::mutex _mutex;
    std::optional<bool> _displayShows;
    uint64_t _lastShown = 0;
};

class FrameLayerTest : public ShownMovieViewTest {
protected:
    void SetUp() override
    {
        ShownMovieViewTest::SetUp();
        view.hideLogo();
        layer->setMovie(&movie);
        view.setMovieLayer(layer);
    }
    void TearDown() override { view.setMovieLayer(nullptr); }

    TestSupport::Bars bars = TestSupport::makeBars("smptebars", 640, 480);
    ScriptedMovie movie{bars};
    std::shared_ptr<ZMovieLayer_FFMPEG> layer = std::make_shared<ZMovieLayer_FFMPEG>();
};

}

TEST_F(FrameLayerTest, PausedLayerRedrawsOncePerTimeNotification)
{
    EXPECT_FALSE(view.displayLink().isRunning());
    movie.decodePicture();
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->picturesShown() == 1; }, 20000));
    settle();
    const size_t requests = movie.requests();
    clock.advance(1);
    settle();
    EXPECT_EQ(movie.requests(), requests);   // no drawing per refresh while paused
    EXPECT_FALSE(view.displayLink().isRunning());
    TestSupport::expectBarsShown(view.grabFramebuffer(), bars,
                                 TestSupport::fittedFrame(QSizeF(750, 420), QSizeF(640, 480)));
}

TEST_F(FrameLayerTest, PlayingLayerDrawsAtEveryRefreshWithItsStamp)
{
    movie.setRateFromEngine(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.displayLink().isRunning(); }, 20000));
    for (int refresh = 0; refresh < 10; ++refresh) {
        SCOPED_TRACE(refresh);
        clock.advance(1.0 / 60);
        const uint64_t stamp = clock.now();
        ASSERT_TRUE(QTest::qWaitFor([&] { return movie.requests() > 0 && movie.lastStamp() == stamp; }, 20000));
    }

    movie.setRateFromEngine(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.displayLink().isRunning(); }, 20000));
    settle();
    const size_t paused = movie.requests();
    clock.advance(1);
    settle();
    EXPECT_EQ(movie.requests(), paused);
}

// What a movie's thread asked of the main thread is dropped once another
// movie is set, also one made at the freed movie's address.
TEST_F(FrameLayerTest, WhatAMovieAskedIsDroppedOnceAnotherMovieIsSet)
{
    std::optional<ScriptedMovie> other;
    other.emplace(bars);
    const ScriptedMovie *first = &*other;
    layer->setMovie(&*other);
    // Queued for the main thread, which has not run it yet.
    other->setRateFromEngine(1);
    layer->setMovie(nullptr);
    other.reset();
    other.emplace(bars);
    ASSERT_EQ(&*other, first);
    layer->setMovie(&*other);
    settle();
    EXPECT_FALSE(view.displayLink().isRunning()) << "the new movie is paused";
    layer->setMovie(&movie);
}

TEST_F(FrameLayerTest, ShownPicturesGiveTheFrameRate)
{
    movie.setRateFromEngine(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.displayLink().isRunning(); }, 20000));
    // A picture every tenth of a second of the clock, however often the
    // display refreshes.
    for (int picture = 0; picture < 25; ++picture) {
        const uint64_t shown = layer->picturesShown();
        clock.advance(0.1);
        movie.decodePicture();
        ASSERT_TRUE(QTest::qWaitFor([&] { return layer->picturesShown() > shown; }, 20000));
    }
    EXPECT_NEAR(view.currentFps(), 10, 0.5);
    movie.setRateFromEngine(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.displayLink().isRunning(); }, 20000));
    EXPECT_GT(view.currentFps(), 0);
    clock.advance(1.1);
    EXPECT_EQ(view.currentFps(), 0);   // nothing shown any more
}

TEST_F(FrameLayerTest, ALayerLeavingTheTreeLetsItsMovieGo)
{
    movie.decodePicture();
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->picturesShown() == 1; }, 20000));
    view.setMovieLayer(nullptr);
    EXPECT_EQ(layer->movie(), nullptr);
    const size_t requests = movie.requests();
    movie.decodePicture();   // no longer observed
    settle();
    EXPECT_EQ(movie.requests(), requests);
    EXPECT_FALSE(view.openGLContext());
}

TEST_F(FrameLayerTest, APlayingRefreshWithNothingNewDrawsNothing)
{
    movie.setRateFromEngine(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.displayLink().isRunning(); }, 20000));
    // One display refresh of the clock, waited for by its stamp.
    const auto refresh = [&] {
        clock.advance(1.0 / 60);
        const uint64_t stamp = clock.now();
        return QTest::qWaitFor([&] { return movie.lastStamp() == stamp; }, 20000);
    };
    // The first picture also lays out the view (its size sets the movie's
    // rectangle), which may take a drawing of its own, and waits for the
    // texture of its size, made off the window's thread: it is shown first.
    movie.decodePicture();
    ASSERT_TRUE(refresh());
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->picturesShown() == 1; }, 20000));
    ASSERT_TRUE(refresh());
    // Frames beyond the window system's exposures are the refreshes' own.
    int drawn = 0;
    const auto countFromHere = [&] {
        settle();   // whatever was asked to be drawn so far is drawn
        drawn = ownFrames();
    };
    const auto refreshFrames = [&] { return ownFrames() - drawn; };
    countFromHere();
    for (int tick = 0; tick < 10; ++tick)
        ASSERT_TRUE(refresh());
    settle();
    EXPECT_LE(refreshFrames(), 0);

    // A new picture is drawn at the next refresh, and then not again.
    movie.decodePicture();
    ASSERT_TRUE(refresh());
    ASSERT_TRUE(waitForFrame());
    EXPECT_EQ(layer->picturesShown(), 2u);
    ASSERT_TRUE(refresh());
    countFromHere();
    for (int tick = 0; tick < 10; ++tick)
        ASSERT_TRUE(refresh());
    settle();
    EXPECT_LE(refreshFrames(), 0);
    movie.setRateFromEngine(0);
}

TEST_F(FrameLayerTest, APausedViewDrawsOnlyWhenSomethingChanges)
{
    movie.decodePicture();
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->picturesShown() == 1; }, 20000));
    settle();
    int drawn = ownFrames();

    // Each change of an overlay is one drawing of the picture held, which
    // takes nothing new from the movie. An exposure may draw it first: the
    // change then draws nothing more of its own.
    const size_t requests = movie.requests();
    view.setMessageHideInterval(60);
    view.setMessage("Pause");
    ASSERT_TRUE(waitForFrame());
    settle();
    EXPECT_LE(ownFrames(), drawn + 1);
    drawn = ownFrames();
    view.setError(ZError{"FFmpeg", 8, "Cannot open"});
    ASSERT_TRUE(waitForFrame());
    settle();
    EXPECT_LE(ownFrames(), drawn + 1);
    view.resize(640, 360);
    ASSERT_TRUE(waitForFrame());
    EXPECT_EQ(movie.requests(), requests);
    EXPECT_EQ(layer->picturesShown(), 1u);
    EXPECT_FALSE(view.displayLink().isRunning());
}

// The sound of a movie waits for its first picture only when the view is to
// show it: shown (even before its surface is exposed again), neither hidden
// nor minimised. Each picture drawn is told with its swap's time.
TEST_F(FrameLayerTest, TheViewTellsItsMovieWhetherItShowsThePictures)
{
    EXPECT_EQ(movie.displayShows(), true) << "told when the layer is installed";
    clock.advance(1);
    movie.decodePicture();
    ASSERT_TRUE(QTest::qWaitFor([&] { return movie.lastShown() == clock.now(); }, 20000));

    // Hiding and showing are told at once (a shown view's surface is
    // exposed again later); the window system tells of a minimised window.
    const struct {
        const char *name;
        std::function<void()> change;
        bool shows, atOnce;
    } steps[] = {
        {"hidden", [&] { view.hide(); }, false, true},
        {"shown again", [&] { view.show(); }, true, true},
        {"minimised", [&] { view.showMinimized(); }, false, false},
        {"restored", [&] { view.showNormal(); }, true, false},
    };
    for (const auto &[name, change, shows, atOnce] : steps) {
        SCOPED_TRACE(name);
        change();
        if (atOnce)
            EXPECT_EQ(movie.displayShows(), shows);
        else
            EXPECT_TRUE(QTest::qWaitFor([&] { return movie.displayShows() == shows; }, 20000));
        EXPECT_EQ(view.showsPictures(), shows);
    }
}
