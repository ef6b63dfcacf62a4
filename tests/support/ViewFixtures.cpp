/*
 * Makes reference pictures with ffmpeg and judges grabbed views against them. makeBars() writes a
 * raw UYVY frame and converts that same frame to RGB, so both members of Bars show one picture.
 * expectBarsShown() maps sample points of the RGB picture into the grab and compares colours
 * there, then samples the area outside the frame for black. Failures go to gtest, not to a return
 * value.
 */
#include "support/ViewFixtures.h"

#include "support/MovieFixtures.h"
#include "View/PictureGeometry.h"

#include <QFile>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace TestSupport {

Bars makeBars(const QString &source, int width, int height)
{
    const QString size = QString("%1x%2").arg(width).arg(height);
    const QString matrix = height >= 720 ? "bt709" : "bt601";
    const QString uyvyPath = ffmpegFixture(source + "-" + size + ".uyvy",
                                           {"-f", "lavfi", "-i", source + "=size=" + size, "-frames:v", "1",
                                            "-pix_fmt", "uyvy422", "-f", "rawvideo"});
    const QString rgbPath = ffmpegFixture(
        source + "-" + size + ".rgb",
        {"-f", "rawvideo", "-pix_fmt", "uyvy422", "-s", size, "-i", uyvyPath, "-vf",
         "scale=in_color_matrix=" + matrix + ":in_range=tv:out_range=pc", "-pix_fmt", "rgb24", "-f", "rawvideo"});
    Bars bars{width, height, {}, {}};
    QFile uyvy(uyvyPath), rgb(rgbPath);
    EXPECT_TRUE(uyvy.open(QIODevice::ReadOnly) && rgb.open(QIODevice::ReadOnly));
    bars.uyvy = uyvy.readAll();
    const QByteArray pixels = rgb.readAll();
    EXPECT_EQ(bars.uyvy.size(), width * height * 2);
    EXPECT_EQ(pixels.size(), width * height * 3);
    // The QImage built on pixels does not own its bytes; copy() detaches it before pixels is
    // destroyed.
    bars.rgb = QImage(reinterpret_cast<const uchar *>(pixels.constData()), width, height, width * 3,
                      QImage::Format_RGB888).copy();
    return bars;
}

namespace {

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

}

void expectBarsShown(const QImage &grab, const Bars &bars, const QRectF &frame)
{
    const double scale = frame.width() / bars.width;
    // The margin is two view pixels measured in picture pixels, plus two: a scale of 0.5 gives 4 +
    // 2 = 6, a scale of 2 gives 1 + 2 = 3. It keeps samples away from edges that scaling blurs.
    const int radius = int(std::ceil(2 / scale)) + 2;
    // frame counts y from the bottom and the grab from the top: with a grab 400 high and
    // frame.bottom() at 350, the picture starts at row 50.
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
    // Of the 32 * 24 = 768 grid points more than 300 must have been compared, or a picture with
    // few flat areas would pass almost unchecked.
    EXPECT_GT(compared, 300);
    // One pixel wider on each side, so partly covered edge pixels are not tested for black.
    const QRect inside = QRectF(frame.x(), top, frame.width(), frame.height()).toAlignedRect().adjusted(-1, -1, 1, 1);
    for (int y = 2; y < grab.height(); y += 10) {
        for (int x = 2; x < grab.width(); x += 10) {
            if (!inside.contains(x, y)) {
                ASSERT_EQ(grab.pixel(x, y) & 0xffffff, 0u) << x << "," << y;
            }
        }
    }
}

QRectF fittedFrame(const QSizeF &viewSize, const QSizeF &pictureSize)
{
    PictureGeometry::Inputs inputs;
    inputs.movieSize = pictureSize;
    return PictureGeometry::movieRectForBoundingRect(QRectF(QPointF(0, 0), viewSize), inputs);
}

bool showsAnything(const QImage &image)
{
    const QRgb background = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}

}
