// The system-player engine's pictures in the movie view, against ffmpeg's.
#include "Movie/ZMovie_QuickTime.h"
#include "ShownMovieView.h"
#include "View/ZMovieLayer_AVFoundation.h"
#include "View/ZMovieViewLayer.h"
#include "support/MovieFixtures.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>

using TestSupport::FfmpegFixture;

namespace {

// The view's own size, so that the picture covers it pixel for pixel.
const QStringList source{"-f", "lavfi", "-i", "testsrc=size=750x420:rate=25:duration=3"};
const FfmpegFixture movieFile("system-view.mp4",
                              source + QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p", "-crf", "18"});
const FfmpegFixture pictureFile("system-view-2s.png", source + QStringList{"-ss", "2", "-frames:v", "1"});

double psnr(const QImage &a, const QImage &b)
{
    double squares = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)})
                squares += double(d) * d;
        }
    const double mse = squares / (3.0 * a.width() * a.height());
    return mse == 0 ? 100 : 10 * std::log10(255.0 * 255.0 / mse);
}

}

TEST_F(ShownMovieViewTest, TheSystemPlayersPictureIsDrawnInTheView)
{
    MovieInfo info;
    ZError error;
    const QUrl url = QUrl::fromLocalFile(movieFile.path());
    ZMovie_QuickTime movie(SystemPlayerOptions{"fakesink"});
    ASSERT_TRUE(ZMovie::getMovieInfo(info, url, &error) && movie.initWithURL(url, info, false, &error))
        << qPrintable(error.description);
    view.hideLogo();
    view.setMovie(&movie);
    ASSERT_TRUE(dynamic_cast<const ZMovieLayer_AVFoundation *>(view.rootLayer()->movie()));
    const QImage expected = QImage(pictureFile.path()).convertToFormat(QImage::Format_RGB32);
    const auto grab = [&] { return view.grabFramebuffer().convertToFormat(QImage::Format_RGB32); };
    ASSERT_EQ(grab().size(), expected.size());
    // The paused player first shows its opening picture; the seek's comes
    // when the seek has landed. The source's sharp colour edges lose about
    // 27 dB to the 4:2:0 encoding; another second's picture scores near 11.
    movie.gotoTime(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return psnr(grab(), expected) >= 25; }, 20000))
        << "PSNR " << psnr(grab(), expected);
    view.setMovie(nullptr);
    movie.cleanup();
}
