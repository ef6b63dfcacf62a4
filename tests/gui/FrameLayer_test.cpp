#include "Movie/ZMovie.h"
#include "View/LayerGeometry.h"
#include "ZMovieLayer_FFMPEG.h"
#include "ZMovieViewLayer.h"
#include "ShownMovieView.h"
#include "support/ViewFixtures.h"

#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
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
                                                       bars.height, bars.width * 2, 0});
    }
    float rate() const override { return _rate; }
    ZPictureRef nextImage(std::optional<uint64_t> hostTime) override
    {
        std::lock_guard lock(_mutex);
        stamps.push_back(hostTime);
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
    size_t requests()
    {
        std::lock_guard lock(_mutex);
        return stamps.size();
    }
    std::vector<std::optional<uint64_t>> stamps;

private:
    void postFromEngine(const QString &name)
    {
        std::thread([this, name] { NotificationCenter::defaultCenter().post(name, this); }).join();
    }
    TestSupport::Bars _bars;
    ZPictureRef _picture, _pending;
    std::atomic<float> _rate{0};
    std::mutex _mutex;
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->picturesShown() == 1; }, 3000));
    QTest::qWait(200);
    const size_t requests = movie.requests();
    QTest::qWait(300);
    EXPECT_EQ(movie.requests(), requests);   // no drawing per refresh while paused
    EXPECT_FALSE(view.displayLink().isRunning());
    TestSupport::expectBarsShown(view.grabFramebuffer(), bars,
                                 LayerGeometry::movieFrame(QSizeF(750, 420), QSizeF(640, 480)));
}

TEST_F(FrameLayerTest, PlayingLayerDrawsAtEveryRefreshWithItsStamp)
{
    movie.setRateFromEngine(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.displayLink().isRunning(); }, 3000));
    const size_t before = movie.requests();
    QTest::qWait(500);
    EXPECT_GE(movie.requests() - before, 10u);
    const std::vector<std::optional<uint64_t>> stamps(movie.stamps.begin() + before, movie.stamps.end());
    for (size_t i = 0; i < stamps.size(); ++i) {
        ASSERT_TRUE(stamps[i].has_value());
        if (i > 0) {
            EXPECT_GE(*stamps[i], *stamps[i - 1]);
        }
    }

    movie.setRateFromEngine(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.displayLink().isRunning(); }, 3000));
    QTest::qWait(100);
    const size_t paused = movie.requests();
    QTest::qWait(300);
    EXPECT_EQ(movie.requests(), paused);
}

TEST_F(FrameLayerTest, ShownPicturesGiveTheFrameRate)
{
    movie.setRateFromEngine(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.displayLink().isRunning(); }, 3000));
    // About twenty pictures a second, whatever the refresh rate; the rate
    // shown follows what was drawn (a loaded machine delivers fewer).
    QElapsedTimer clock;
    clock.start();
    const uint64_t before = layer->picturesShown();
    while (clock.elapsed() < 2100) {
        movie.decodePicture();
        QTest::qWait(50);
    }
    const double drawnPerSecond = double(layer->picturesShown() - before) * 1000 / double(clock.elapsed());
    EXPECT_GT(view.currentFps(), 0);
    EXPECT_NEAR(view.currentFps(), drawnPerSecond, drawnPerSecond * 0.4);
    movie.setRateFromEngine(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.displayLink().isRunning(); }, 3000));
    QTest::qWait(1200);
    EXPECT_EQ(view.currentFps(), 0);   // nothing shown any more
}

TEST_F(FrameLayerTest, ALayerLeavingTheTreeLetsItsMovieGo)
{
    movie.decodePicture();
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->picturesShown() == 1; }, 3000));
    view.setMovieLayer(nullptr);
    EXPECT_EQ(layer->movie(), nullptr);
    const size_t requests = movie.requests();
    movie.decodePicture();   // no longer observed
    QTest::qWait(200);
    EXPECT_EQ(movie.requests(), requests);
    EXPECT_FALSE(view.openGLContext());
}

TEST_F(FrameLayerTest, APlayingRefreshWithNothingNewDrawsNothing)
{
    movie.setRateFromEngine(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.displayLink().isRunning(); }, 10000));
    const auto waitForRefreshes = [&](size_t count) {
        const size_t until = movie.requests() + count;
        return QTest::qWaitFor([&] { return movie.requests() >= until; }, 20000);
    };
    ASSERT_TRUE(waitForRefreshes(2));   // whatever was asked to be drawn before playing is drawn
    const uint64_t drawings = view.drawingsShown();
    ASSERT_TRUE(waitForRefreshes(20));
    EXPECT_EQ(view.drawingsShown(), drawings);

    // A new picture is drawn once, at the next refresh, and not again.
    movie.decodePicture();
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->picturesShown() == 1; }, 10000));
    ASSERT_TRUE(waitForRefreshes(20));
    EXPECT_EQ(view.drawingsShown(), drawings + 1);
    movie.setRateFromEngine(0);
}

TEST_F(FrameLayerTest, APausedViewDrawsOnlyWhenSomethingChanges)
{
    const auto nextDrawing = [&](uint64_t drawings) {
        return QTest::qWaitFor([&] { return view.drawingsShown() > drawings; }, 10000);
    };
    movie.decodePicture();
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->picturesShown() == 1; }, 10000));
    uint64_t drawings = view.drawingsShown();

    // Each change of an overlay is one drawing of the picture held, which
    // takes nothing new from the movie.
    const size_t requests = movie.requests();
    view.setMessageHideInterval(60);
    view.setMessage("Pause");
    ASSERT_TRUE(nextDrawing(drawings));
    EXPECT_EQ(view.drawingsShown(), drawings + 1);
    drawings = view.drawingsShown();
    view.setError(ZError{"FFmpeg", 8, "Cannot open"});
    ASSERT_TRUE(nextDrawing(drawings));
    EXPECT_EQ(view.drawingsShown(), drawings + 1);
    drawings = view.drawingsShown();
    view.resize(640, 360);
    ASSERT_TRUE(nextDrawing(drawings));
    EXPECT_EQ(movie.requests(), requests);
    EXPECT_EQ(layer->picturesShown(), 1u);
    EXPECT_FALSE(view.displayLink().isRunning());
}
