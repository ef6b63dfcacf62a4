#include "View/LayerGeometry.h"
#include "View/PictureLayer.h"
#include "ZMovieOSDLayer.h"
#include "ZMovieView.h"
#include "ZMovieViewLayer.h"
#include "View/ImageLayer.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One frame of colour bars made by ffmpeg, as UYVY and as the RGB that
// ffmpeg's own converter makes of it with the matrix of the picture's size.
struct Bars {
    int width = 0, height = 0;
    QByteArray uyvy;
    QImage rgb;
};

Bars makeBars(const QString &source, int width, int height)
{
    const QString size = QString("%1x%2").arg(width).arg(height);
    const QString base = TestSupport::fixtureFolder() + "/" + source + "-" + size;
    const QString matrix = height >= 720 ? "bt709" : "bt601";
    if (!QFile::exists(base + ".rgb")) {
        EXPECT_TRUE(TestSupport::runProgram("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", source + "=size=" + size,
                                                       "-frames:v", "1", "-pix_fmt", "uyvy422", "-f", "rawvideo",
                                                       base + ".uyvy"}));
        EXPECT_TRUE(TestSupport::runProgram(
            "ffmpeg", {"-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "uyvy422", "-s", size, "-i", base + ".uyvy",
                       "-vf", "scale=in_color_matrix=" + matrix + ":in_range=tv:out_range=pc", "-pix_fmt", "rgb24",
                       "-f", "rawvideo", base + ".rgb.part"}));
        QFile::rename(base + ".rgb.part", base + ".rgb");
    }
    Bars bars{width, height, {}, {}};
    QFile uyvy(base + ".uyvy"), rgb(base + ".rgb");
    EXPECT_TRUE(uyvy.open(QIODevice::ReadOnly) && rgb.open(QIODevice::ReadOnly));
    bars.uyvy = uyvy.readAll();
    const QByteArray pixels = rgb.readAll();
    EXPECT_EQ(bars.uyvy.size(), width * height * 2);
    EXPECT_EQ(pixels.size(), width * height * 3);
    bars.rgb = QImage(reinterpret_cast<const uchar *>(pixels.constData()), width, height, width * 3,
                      QImage::Format_RGB888).copy();
    return bars;
}

// A movie layer showing one still picture, handed out once per show().
class StillPictureLayer : public PictureLayer {
public:
    StillPictureLayer(const Bars &bars) : _size(bars.width, bars.height)
    {
        // Rows padded to a multiple of 32 pixels, as the decoder lays them out.
        const int stride = (bars.width + 31) / 32 * 32 * 2;
        _memory.fill('\0', stride * bars.height);
        for (int row = 0; row < bars.height; ++row)
            memcpy(_memory.data() + row * stride, bars.uyvy.constData() + row * bars.width * 2, bars.width * 2);
        _picture = std::make_shared<ZPicture>(
            ZPicture{reinterpret_cast<uint8_t *>(_memory.data()), bars.width, bars.height, stride, 0});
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

int channelDistance(QRgb a, QRgb b)
{
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

bool isUniformAround(const QImage &image, int x, int y, int radius)
{
    const QRgb centre = image.pixel(x, y);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) {
            const int px = std::clamp(x + dx, 0, image.width() - 1), py = std::clamp(y + dy, 0, image.height() - 1);
            if (channelDistance(image.pixel(px, py), centre) > 2)
                return false;
        }
    return true;
}

// Compares the grabbed view with the bars where the bars are locally of one
// colour, and checks that the view is black outside the picture rectangle
// (given with the origin at the bottom left).
void expectBarsShown(const QImage &grab, const Bars &bars, const QRectF &frame)
{
    const double scale = frame.width() / bars.width;
    const int radius = int(std::ceil(2 / scale)) + 2;
    const double top = grab.height() - frame.bottom();
    int compared = 0;
    for (int j = 0; j < 24; ++j)
        for (int i = 0; i < 32; ++i) {
            const int px = int((i + 0.5) * bars.width / 32), py = int((j + 0.5) * bars.height / 24);
            if (!isUniformAround(bars.rgb, px, py, radius))
                continue;
            const int vx = int(frame.x() + (px + 0.5) * scale), vy = int(top + (py + 0.5) * scale);
            const QRgb shown = grab.pixel(vx, vy), expected = bars.rgb.pixel(px, py);
            EXPECT_LE(channelDistance(shown, expected), 6)
                << "picture " << px << "," << py << " view " << vx << "," << vy << " shown " << std::hex << shown
                << " expected " << expected;
            ++compared;
        }
    EXPECT_GT(compared, 300);
    const QRect inside = QRectF(frame.x(), top, frame.width(), frame.height()).toAlignedRect().adjusted(-1, -1, 1, 1);
    for (int y = 2; y < grab.height(); y += 10) {
        for (int x = 2; x < grab.width(); x += 10) {
            if (!inside.contains(x, y)) {
                ASSERT_EQ(grab.pixel(x, y) & 0xffffff, 0u) << x << "," << y;
            }
        }
    }
}

class MovieViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        view.resize(750, 420);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    ZMovieView view;
};

}

TEST_F(MovieViewTest, BarsFillThePictureRectangle)
{
    struct Case { const char *source; int width, height; };
    const Case cases[] = {
        {"smptebars", 640, 360},      // 16:9, full height
        {"smptebars", 640, 480},      // 4:3, bars left and right
        {"smptebars", 720, 300},      // 2.4:1, bars above and below
        {"smptehdbars", 1280, 720},   // high definition: the other matrix
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        const Bars bars = makeBars(c.source, c.width, c.height);
        view.setMovieLayer(std::make_shared<StillPictureLayer>(bars));
        view.hideLogo();
        const QRectF frame = LayerGeometry::movieFrame(QSizeF(750, 420), QSizeF(c.width, c.height));
        expectBarsShown(view.grabFramebuffer(), bars, frame);
    }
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
    EXPECT_GT(layer->requests, requests);
    expectBarsShown(again, bars, LayerGeometry::movieFrame(QSizeF(750, 420), QSizeF(640, 360)));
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

TEST_F(MovieViewTest, MessageHangsFromTheTopOfThePictureAndHides)
{
    view.setMessageHideInterval(0.2f);
    const Bars bars = makeBars("smptebars", 720, 300);
    view.setMovieLayer(std::make_shared<StillPictureLayer>(bars));
    view.hideLogo();
    view.setMessage("Play");
    ZMovieOSDLayer *message = view.rootLayer()->message();
    EXPECT_FALSE(message->isHidden());
    view.grabFramebuffer();   // lays the tree out
    const QRectF frame = message->frame();
    EXPECT_DOUBLE_EQ(frame.left(), 0);
    EXPECT_DOUBLE_EQ(frame.bottom(), 53.75 + 312.5);
    QTest::qWait(400);
    EXPECT_TRUE(message->isHidden());
}
