#include "ShownMovieView.h"
#include "View/ImageLayer.h"
#include "View/ZMovieLayer.h"
#include "View/PictureLayer.h"
#include "View/UYVYTexture.h"
#include "View/ZMovieOSD.h"
#include "View/ZMovieOSDLayer.h"
#include "View/ZMovieViewLayer.h"
#include "support/LogWatch.h"
#include "support/ViewFixtures.h"

#include <QRegularExpression>
#include <QTest>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

using TestSupport::Bars;
using TestSupport::expectBarsShown;
using TestSupport::makeBars;

namespace {

// A movie layer showing one still picture, handed out once per show().
class StillPictureLayer : public PictureLayer {
public:
    // Rows of the stride given, or padded to a multiple of 32 pixels as the
    // decoder lays them out.
    StillPictureLayer(const Bars &bars, int stride = 0) : _size(bars.width, bars.height)
    {
        if (stride == 0)
            stride = (bars.width + 31) / 32 * 32 * 2;
        _memory.fill('\0', stride * bars.height);
        for (int row = 0; row < bars.height; ++row)
            memcpy(_memory.data() + row * stride, bars.uyvy.constData() + row * bars.width * 2, bars.width * 2);
        _picture = std::make_shared<ZPicture>(
            ZPicture{reinterpret_cast<uint8_t *>(_memory.data()), bars.width, bars.height, stride, 0, {}});
        show();
    }
    void show()
    {
        _pending = _picture;
        setNeedsDisplay();
    }
    ZMovie *movie() const override { return nullptr; }
    void setMovie(ZMovie *) override {}
    QSizeF pictureSize() const override { return _size; }
    int requests = 0;

protected:
    ZPictureRef nextPicture(std::optional<uint64_t>) override
    {
        ++requests;
        return std::exchange(_pending, nullptr);
    }

private:
    QSizeF _size;
    QByteArray _memory;
    ZPictureRef _picture, _pending;
};

class MovieViewTest : public ShownMovieViewTest {
protected:
};

// A movie layer that draws nothing and tells of each of its drawings.
class DrawingWatchLayer : public ZMovieLayer {
public:
    ZMovie *movie() const override { return nullptr; }
    void setMovie(ZMovie *) override {}
    QSizeF pictureSize() const override { return {}; }
    void paint(LayerPaintContext &) override
    {
        ++drawings;
        if (drawn)
            drawn();
    }
    int drawings = 0;
    std::function<void()> drawn;
};

}

// A drawing is shown (its buffer swap) off the window's thread: the
// window's events run meanwhile, and a drawing asked for then is made once
// the one before is shown, not lost.
TEST_F(MovieViewTest, TheWindowAnswersWhileADrawingIsShownAndADrawingAskedMeanwhileIsMade)
{
    auto layer = std::make_shared<DrawingWatchLayer>();
    int shownAtFirstDrawing = -1, shownWhenAskedAgain = -1;
    layer->drawn = [&] {
        if (layer->drawings != 1)
            return;
        shownAtFirstDrawing = framesDrawn;
        // The window system's request comes before the drawing is shown.
        QMetaObject::invokeMethod(&view, [&] {
            shownWhenAskedAgain = framesDrawn;
            QEvent request(QEvent::UpdateRequest);
            QCoreApplication::sendEvent(surface(), &request);
        }, Qt::QueuedConnection);
    };
    view.setMovieLayer(layer);
    view.redisplay();
    ASSERT_TRUE(QTest::qWaitFor([&] { return layer->drawings >= 2 && framesDrawn >= shownAtFirstDrawing + 2; },
                                20000))
        << layer->drawings << " drawings, " << framesDrawn - shownAtFirstDrawing << " shown since the first";
    EXPECT_EQ(shownWhenAskedAgain, shownAtFirstDrawing);
    view.setMovieLayer(nullptr);
}

TEST_F(MovieViewTest, BarsFillThePictureRectangle)
{
    struct Case { const char *source; int width, height, stride; };
    const Case cases[] = {
        {"smptebars", 640, 360, 0},        // 16:9, full height
        {"smptebars", 640, 480, 0},        // 4:3, bars left and right
        {"smptebars", 720, 300, 0},        // 2.4:1, bars above and below
        {"smptehdbars", 1280, 720, 0},     // high definition: the other matrix
        {"smptebars", 640, 360, 1282},     // rows padded by one pixel: not whole pairs
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const Bars bars = makeBars(c.source, c.width, c.height);
        view.setMovieLayer(std::make_shared<StillPictureLayer>(bars, c.stride));
        view.hideLogo();
        const QRectF frame = TestSupport::fittedFrame(QSizeF(750, 420), QSizeF(c.width, c.height));
        expectBarsShown(view.grabFramebuffer(), bars, frame);
    }
}

// The next movie layer of a picture size drawn before uploads into the
// texture that size already has (the driver neither makes nor clears new
// storage), and shows its own picture, not the one left there.
TEST_F(MovieViewTest, TheNextMovieOfASizeReusesItsTexture)
{
    const auto show = [&](const Bars &bars) {
        auto layer = std::make_shared<StillPictureLayer>(bars);
        view.setMovieLayer(layer);
        view.hideLogo();
        expectBarsShown(view.grabFramebuffer(), bars,
                        TestSupport::fittedFrame(QSizeF(750, 420), QSizeF(bars.width, bars.height)));
        return layer->uploadedTexture() ? layer->uploadedTexture()->texture() : 0u;
    };
    const unsigned first = show(makeBars("smptebars", 640, 360));
    ASSERT_NE(first, 0u);
    const unsigned other = show(makeBars("smptebars", 320, 240));
    EXPECT_NE(other, first);
    EXPECT_EQ(show(makeBars("smptehdbars", 640, 360)), first);
    EXPECT_EQ(show(makeBars("smptehdbars", 320, 240)), other);
}

// The texture of a picture size told ahead (a movie about to be shown) is
// made by the view's context lent to a thread of its own, and the picture
// of that size is then uploaded into it: the window's thread makes no
// storage, which the driver would clear page by page.
TEST_F(MovieViewTest, TheTextureOfASizeToldAheadIsMadeOffTheWindowsThread)
{
    const LogWatch made("picture textures made off the window's thread", LogWatch::Priority::debug);
    view.preparePictureSizes({QSize(854, 480)});
    ASSERT_TRUE(made.waitForLine(20000));
    EXPECT_FALSE(made.anyOnWindowThread());
    // Two pixels to a texel.
    const QString line = made.lines().front();
    const QRegularExpressionMatch texture = QRegularExpression("427x480 \\(texture (\\d+)\\)").match(line);
    ASSERT_TRUE(texture.hasMatch()) << line.toStdString();

    const Bars bars = makeBars("smptebars", 854, 480);
    auto layer = std::make_shared<StillPictureLayer>(bars);
    view.setMovieLayer(layer);
    view.hideLogo();
    expectBarsShown(view.grabFramebuffer(), bars, TestSupport::fittedFrame(QSizeF(750, 420), QSizeF(854, 480)));
    ASSERT_TRUE(layer->uploadedTexture());
    EXPECT_EQ(layer->uploadedTexture()->texture(), texture.captured(1).toUInt());
}

TEST_F(MovieViewTest, LastPictureStaysWhenNothingNewComes)
{
    const Bars bars = makeBars("smptebars", 640, 360);
    auto layer = std::make_shared<StillPictureLayer>(bars);
    view.setMovieLayer(layer);
    view.hideLogo();
    view.grabFramebuffer();
    const int requests = layer->requests;
    const QImage again = view.grabFramebuffer();
    EXPECT_EQ(layer->requests, requests);   // drawing again takes nothing from the source
    expectBarsShown(again, bars, TestSupport::fittedFrame(QSizeF(750, 420), QSizeF(640, 360)));
    EXPECT_EQ(layer->picturesShown(), 1u);
}

TEST_F(MovieViewTest, LogoShowsCentredAboveTheMovie)
{
    const QImage logo = view.rootLayer()->icon()->contents();
    ASSERT_FALSE(logo.isNull());
    const QImage withLogo = view.grabFramebuffer();
    // The logo is drawn somewhere around the centre and nowhere near the edges.
    int lit = 0;
    for (int y = 0; y < withLogo.height(); ++y)
        for (int x = 0; x < withLogo.width(); ++x)
            if (withLogo.pixel(x, y) & 0xffffff) {
                ++lit;
                EXPECT_LE(std::abs(x - 375), logo.width() / 2 + 1);
                EXPECT_LE(std::abs(y - 210), logo.height() / 2 + 1);
            }
    EXPECT_GT(lit, 1000);
    view.hideLogo();
    const QImage hidden = view.grabFramebuffer();
    EXPECT_EQ(hidden.pixel(375, 210) & 0xffffff, 0u);
}

// The view makes its drawing surface (and OpenGL) only after its first
// drawing, which shows what the surface shows without a movie: the logo
// on black, in the same place.
TEST(MovieViewBeforeItsSurface, LooksAsTheSurfaceDrawsIt)
{
    TestSupport::ManualClock clock;
    ZMovieView view(nullptr, clock);
    int framesDrawn = 0;
    QObject::connect(&view, &ZMovieView::frameSwapped, [&] { ++framesDrawn; });
    view.resize(750, 420);
    const QImage before = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view, TestSupport::windowExposedTimeoutMs));
    ASSERT_TRUE(QTest::qWaitFor([&] { return framesDrawn > 0; }, TestSupport::windowExposedTimeoutMs));
    const QImage drawn = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(before.size(), drawn.size());
    int largest = 0;
    bool logoDrawn = false;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb a = before.pixel(x, y), b = drawn.pixel(x, y);
            logoDrawn = logoDrawn || (b & 0xffffff);
            largest = std::max({largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(largest, 8);
    EXPECT_TRUE(logoDrawn);
}

// A message's text is rendered on a worker: the layer shows that text's
// image when it is there, keeps the one it shows meanwhile, and a message
// cleared before its image is there is not shown.
TEST_F(MovieViewTest, AMessageShowsItsTextOnceRendered)
{
    view.setMessageHideInterval(60);
    ZMovieOSDLayer *message = view.rootLayer()->message();
    const auto rendered = [&](const char *text) {
        return view.messageOSD().makeTexImageForString(ZAttributedString(QString::fromLatin1(text)));
    };
    const auto shows = [&](const char *text) {
        // The layer's texture keeps the image in the format OpenGL takes.
        return QTest::qWaitFor([&] {
            return !message->isHidden() &&
                   message->contents().convertToFormat(QImage::Format_ARGB32_Premultiplied) == rendered(text);
        }, 20000);
    };
    view.setMessage("Play");
    EXPECT_TRUE(view.isMessageShown());
    ASSERT_TRUE(shows("Play"));
    EXPECT_EQ(message->size(), QSizeF(message->contents().size()));

    view.setMessage("Pause");
    EXPECT_FALSE(message->isHidden());
    ASSERT_TRUE(shows("Pause"));

    view.setMessage("Stop");
    view.setMessage(QString());
    EXPECT_FALSE(view.isMessageShown());
    EXPECT_TRUE(message->isHidden());
    view.setMessage("Play");
    ASSERT_TRUE(shows("Play"));
}

// A message given while the one before is about to end is still shown:
// the end of the earlier one's time neither hides the line meanwhile nor
// drops the new text while the worker renders it.
TEST_F(MovieViewTest, AMessageGivenAsTheLastOneEndsIsShown)
{
    ZMovieOSDLayer *message = view.rootLayer()->message();
    view.setMessageHideInterval(0.01f);
    view.setMessage("Play");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !message->isHidden(); }, 20000));
    // Many lines take the worker longer than what is left of the interval.
    QStringList lines;
    for (int i = 0; i < 12; ++i)
        lines << QStringLiteral("Line %1 of a message long enough to take its time").arg(i);
    const ZAttributedString text(lines.join(u'\n'));
    view.setAttributedMessage(text);
    EXPECT_TRUE(view.isMessageShown());
    const QImage expected = view.messageOSD().makeTexImageForString(text);
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return message->contents().convertToFormat(QImage::Format_ARGB32_Premultiplied) == expected;
    }, 20000));
}

TEST_F(MovieViewTest, MessageHangsFromTheTopOfThePictureAndHides)
{
    view.setMessageHideInterval(0.2f);
    const Bars bars = makeBars("smptebars", 720, 300);
    view.setMovieLayer(std::make_shared<StillPictureLayer>(bars));
    view.hideLogo();
    view.setMessage("Play");
    ZMovieOSDLayer *message = view.rootLayer()->message();
    // Shown once its text is rendered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !message->isHidden(); }, 20000));
    view.grabFramebuffer();   // lays the tree out
    const QRectF frame = message->frame();
    EXPECT_DOUBLE_EQ(frame.left(), 0);
    EXPECT_DOUBLE_EQ(frame.bottom(), 53.75 + 312.5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return message->isHidden(); }, 20000));
}
