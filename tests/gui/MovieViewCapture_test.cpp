#include "ShownMovieView.h"
#include "Subtitle/ZSubtitle.h"
#include "View/CaptureFile.h"
#include "View/ColorControls.h"
#include "View/SubtitleAttributes.h"
#include "View/ZMovieLayer.h"
#include "View/ZMovieOSD.h"
#include "View/ZMovieViewDelegate.h"
#include "View/ZMovieViewLayer.h"
#include "support/MovieFixtures.h"
#include "support/TestSupport.h"
#include "support/ViewFixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <sys/stat.h>

using TestSupport::FfmpegFixture;

namespace {

const QString barsSource = "smptehdbars=size=1280x720:rate=10";

// A second of HD bars, stored losslessly: the engine decodes the very
// pictures the reference frames below are made of.
const FfmpegFixture barsMovie("Clip.avi", {"-f", "lavfi", "-i", barsSource, "-t", "1", "-pix_fmt", "yuv422p",
                                           "-c:v", "ffv1"});

// ffmpeg's RGB of the bars' first picture after the filters, converted
// with the HD matrix inside the chain (an output size would add a scaler
// of its own with the default matrix). The colours are first interpolated
// between the chroma samples, sited at the left pixel of each pair (ffmpeg
// takes the nearest sample in a conversion that keeps the size).
FfmpegFixture referenceFrame(const QString &name, const QString &filters)
{
    QString chain = "format=yuv422p,scale=flags=bilinear+accurate_rnd:in_h_chr_pos=0:out_h_chr_pos=0,format=yuv444p,";
    if (!filters.isEmpty())
        chain += filters + ",";
    chain += "scale=in_color_matrix=bt709:in_range=tv:out_range=pc,format=rgb24";
    return FfmpegFixture("capture-reference-interpolated-" + name + ".rgb",
                         {"-f", "lavfi", "-i", barsSource, "-frames:v", "1", "-vf", chain, "-f", "rawvideo"});
}
const FfmpegFixture plainFrame = referenceFrame("plain", "");
const FfmpegFixture hflipFrame = referenceFrame("hflip", "hflip");
const FfmpegFixture vflipFrame = referenceFrame("vflip", "vflip");
const FfmpegFixture scaledFrame = referenceFrame("scaled", "scale=746:420");

QImage readRgb(const QString &path, int width, int height)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
    const QByteArray pixels = file.readAll();
    EXPECT_EQ(pixels.size(), width * height * 3);
    return QImage(reinterpret_cast<const uchar *>(pixels.constData()), width, height, width * 3,
                  QImage::Format_RGB888)
        .copy();
}

double psnr(const QImage &a, const QImage &b)
{
    EXPECT_EQ(a.size(), b.size());
    if (a.size() != b.size())
        return 0;
    const QImage x = a.convertToFormat(QImage::Format_RGB888), y = b.convertToFormat(QImage::Format_RGB888);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar *p = x.constScanLine(row), *q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 3; ++i)
            sum += double(p[i] - q[i]) * double(p[i] - q[i]);
    }
    const double mse = sum / (double(x.width()) * x.height() * 3);
    return mse == 0 ? 100 : 10 * std::log10(255.0 * 255.0 / mse);
}

// The image with every pixel through the colour map.
QImage mapped(const QImage &image, const ColorMatrix &map)
{
    QImage result = image.convertToFormat(QImage::Format_RGB888);
    for (int row = 0; row < result.height(); ++row) {
        uchar *p = result.scanLine(row);
        for (int i = 0; i < result.width() * 3; i += 3) {
            const QVector3D out = map.map(QVector3D(p[i], p[i + 1], p[i + 2]) / 255);
            for (int c = 0; c < 3; ++c)
                p[i + c] = uchar(std::lround(out[c] * 255));
        }
    }
    return result;
}

// Colour bars of each kind of stream the recorders and players write, with
// the matrix and range ffmpeg is told to read them with: the matrix the
// stream names, or for a stream that names none, BT.709 from 720 rows up and
// BT.601 below (full-range JPEG: BT.601).
struct ColourCase {
    const char *name;
    int width, height;
    QStringList encoding;
    const char *matrix, *range;
};

QStringList bars(int width, int height)
{
    return {"-f", "lavfi", "-i", QString("smptehdbars=size=%1x%2:rate=10").arg(width).arg(height), "-t", "1"};
}

const QStringList h264 = {"-c:v", "libx264", "-preset", "ultrafast", "-qp", "4", "-pix_fmt", "yuv420p"};

const ColourCase colourCases[] = {
    {"colour-mjpeg-720p.avi", 1280, 720, bars(1280, 720) + QStringList{"-c:v", "mjpeg", "-q:v", "2", "-pix_fmt",
                                                                        "yuvj422p"},
     "bt601", "pc"},
    {"colour-h264-709-1080p.mkv", 1920, 1080,
     bars(1920, 1080) + h264 + QStringList{"-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709"},
     "bt709", "tv"},
    {"colour-h264-601-1080p.mkv", 1920, 1080,
     bars(1920, 1080) + h264 + QStringList{"-colorspace", "smpte170m", "-color_primaries", "smpte170m", "-color_trc",
                                           "smpte170m"},
     "bt601", "tv"},
    {"colour-mpeg4-480p.avi", 640, 480, bars(640, 480) + QStringList{"-c:v", "mpeg4", "-q:v", "2"}, "bt601", "tv"},
    {"colour-h264-untagged-1080p.mkv", 1920, 1080, bars(1920, 1080) + h264, "bt709", "tv"},
};

class ScreenModes : public ZMovieViewDelegate {
public:
    bool isFullScreen() const override { return fullScreen; }
    bool isDesktopBackground() const override { return false; }
    void fullScreenAction() override {}
    void desktopBackgroundAction() override {}
    void playAction() override {}
    void closeMovie() override {}
    void scrollWheelAction(QWheelEvent *) override {}
    void updateLetterBoxHeightMenuItems() override {}
    bool fullScreen = false;
};

class MovieViewCaptureTest : public ShownMovieViewTest {
protected:
    void SetUp() override
    {
        ShownMovieViewTest::SetUp();
        QObject::connect(&alertDismisser, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                QStringList buttons;
                for (QAbstractButton *button : box->buttons())
                    buttons << button->text();
                alerts << box->text() + "|" + buttons.join(",");
                reasons << box->informativeText();
                box->close();
            }
        });
        alertDismisser.start(20);
        movie = openMovie(barsMovie.path(), clock);
        view.hideLogo();
        view.setMovie(movie.get());
        movie->gotoTime(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.rootLayer()->movie()->picturesShown() > 0; }, 20000));
    }
    void TearDown() override
    {
        view.setMovie(nullptr);
        movie->cleanup();
    }
    // Resizes the view and waits until its drawings have the new size.
    void resizeView(int width, int height)
    {
        view.resize(width, height);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view.grabFramebuffer().size() == QSize(width, height); }, 20000));
    }

    std::unique_ptr<ZMovie_FFmpeg> movie;
    QTimer alertDismisser;
    QStringList alerts;
    QStringList reasons;   // the alerts' second lines
};

}

TEST_F(MovieViewCaptureTest, ACaptureAtThePicturesSizeIsTheSourceFrame)
{
    resizeView(1280, 720);
    EXPECT_EQ(view.movieRect(), QRectF(0, 0, 1280, 720));
    struct Case { const char *name; void (*flip)(ZMovieView &); const FfmpegFixture &reference; } cases[] = {
        {"neutral", [](ZMovieView &) {}, plainFrame},
        {"left-right", [](ZMovieView &v) { v.turnVideoRightWithValue(false); }, hflipFrame},
        {"top-bottom", [](ZMovieView &v) { v.turnVideoTopWithValue(false); }, vflipFrame},
        {"top-bottom, then left-right: only the mirror",
         [](ZMovieView &v) {
             v.turnVideoTopWithValue(false);
             v.turnVideoRightWithValue(false);
         },
         hflipFrame},
        {"restored", [](ZMovieView &v) { v.turnVideoRightWithValue(true); }, plainFrame},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.flip(view);
        const QImage capture = view.getCurrentImage(false);
        ASSERT_EQ(capture.size(), QSize(1280, 720));
        EXPECT_GE(psnr(capture, readRgb(c.reference.path(), 1280, 720)), 40);
    }
}

TEST_F(MovieViewCaptureTest, AWindowCaptureIsTheScaledFrame)
{
    // 16:9 in the 750x420 view: (1.67, 0, 746.67, 420), a width that is not
    // whole; every row of the capture must start at the picture's left edge.
    EXPECT_NEAR(view.movieRect().width(), 746.67, 0.01);
    view.setIncludeLetterBoxOnCapture(true);
    EXPECT_EQ(view.getCurrentImage(false).size(), QSize(750, 420));   // the whole view
    const QImage picture = view.getCurrentImage(true);                // the picture alone
    ASSERT_EQ(picture.size(), QSize(746, 420));
    const QImage reference = readRgb(scaledFrame.path(), 746, 420);
    EXPECT_GE(psnr(picture, reference), 25);
    // The red bar, seventh of nine in the top row, is still red, top and bottom.
    for (const int y : {20, 200}) {
        const QColor red = picture.pixelColor(int(746 * 6.5 / 9), y);
        EXPECT_GT(red.red(), 150) << y;
        EXPECT_LT(red.green(), 40) << y;
        EXPECT_LT(red.blue(), 40) << y;
    }
    // Its first and last columns and rows are the picture's, not the black
    // beside it.
    for (const QRect &edge : {QRect(0, 0, 1, 420), QRect(745, 0, 1, 420), QRect(0, 0, 746, 1), QRect(0, 419, 746, 1)})
        EXPECT_GE(psnr(picture.copy(edge), reference.copy(edge)), 20) << edge.x() << "," << edge.y();
    view.setIncludeLetterBoxOnCapture(false);
    EXPECT_EQ(view.getCurrentImage(false).size(), QSize(746, 420));
    EXPECT_EQ(view.getCurrentImage(true).size(), QSize(750, 420));
}

TEST_F(MovieViewCaptureTest, ColourControlsFilterWhatTheViewShows)
{
    view.setIncludeLetterBoxOnCapture(true);
    const QImage neutral = view.getCurrentImage(false);
    view.setBrightness(1.234f);
    view.setHue(-3.5f);
    view.setContrast(0.456f);
    EXPECT_FLOAT_EQ(view.brightness(), 1.0f);
    EXPECT_FLOAT_EQ(view.hue(), -3.14f);
    EXPECT_FLOAT_EQ(view.contrast(), 0.46f);

    view.setBrightness(0.2f);
    view.setContrast(1.1f);
    view.setSaturation(0.6f);
    view.setHue(0.8f);
    ColorControls controls;
    controls.brightness = 0.2f;
    controls.contrast = 1.1f;
    controls.saturation = 0.6f;
    controls.hue = 0.8f;
    const QImage filtered = view.getCurrentImage(false);
    EXPECT_GE(psnr(filtered, mapped(neutral, ColorMatrix::fromControls(controls))), 40);
    // The black bars beside the picture are filtered with it.
    const QColor bar = filtered.pixelColor(0, 200);
    EXPECT_NEAR(bar.red(), std::lround(255 * ColorMatrix::fromControls(controls).map({0, 0, 0}).x()), 2);
    EXPECT_GT(bar.red(), 0);

    view.setBrightness(0);
    view.setContrast(1);
    view.setSaturation(1);
    view.setHue(0);
    EXPECT_GE(psnr(view.getCurrentImage(false), neutral), 50);
}

TEST_F(MovieViewCaptureTest, CapturesAreWrittenInEachFormatUnderTheNextNumber)
{
    QTemporaryDir folder;
    for (const char *name : {"Clip 1.png", "Clip 2.png"}) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // What a capture killed before its rename left behind.
    QFile leftover(folder.filePath(".zelvik-Ab12Cd"));
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.close();
    const mode_t umask = ::umask(027);
    view.setIncludeLetterBoxOnCapture(false);
    struct Case { int format; const char *name, *seen; } cases[] = {
        {2, "Clip 3.png", "PNG image data, 746 x 420"},
        {1, "Clip 1.jpeg", "JPEG image data"},
        {3, "Clip 1.bmp", "PC bitmap"},
        {4, "Clip 1.gif", "GIF image data, version 89a, 746 x 420"},
        {0, "Clip 1.tiff", "TIFF image data"},
        {7, "Clip 2.tiff", "TIFF image data"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        view.setCaptureFormat(c.format);
        const std::optional<QString> path = view.writeCurrentImage(false, folder.path());
        ASSERT_TRUE(path);
        EXPECT_EQ(*path, folder.filePath(c.name));
        QProcess file;
        file.start("file", {"-b", *path});
        ASSERT_TRUE(file.waitForFinished(30000));
        EXPECT_TRUE(file.readAllStandardOutput().contains(c.seen));
        EXPECT_EQ(QImage(*path).size(), QSize(746, 420));
        EXPECT_EQ(QFileInfo(*path).permissions(),
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    }
    ::umask(umask);
    // Only whole files carry a capture's name: nothing else was left there,
    // and the leftover went.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 8);
}

// Captures go to the desktop folder of the user's folders, made when it is
// missing; when it cannot be made, the alert tells why. What a capture
// killed before its rename left there goes when the folder is swept.
TEST_F(MovieViewCaptureTest, SavingGoesToTheDesktopAndTellsTheResult)
{
    QTemporaryDir home;
    QDir(home.path()).mkpath("config");
    const auto useDesktop = [&](const QString &desktop) {
        QFile dirs(home.filePath("config/user-dirs.dirs"));
        ASSERT_TRUE(dirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dirs.write(("XDG_DESKTOP_DIR=\"" + desktop + "\"\n").toUtf8());
    };
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toUtf8());

    const QString desktop = home.filePath("Bureau/Captures");
    useDesktop(desktop);
    view.saveCurrentImage(false);   // the desktop folder does not exist yet
    EXPECT_EQ(alerts.last(), "영상을 성공적으로 캡쳐했습니다.|확인");
    EXPECT_EQ(reasons.last(), "");
    EXPECT_EQ(QImage(desktop + "/Clip 1.png").size(), QSize(750, 420));
    EXPECT_EQ(QDir(desktop).entryList(QDir::Files).size(), 1);

    TestSupport::writeFileBytes(home.filePath("plain"), "a file");
    useDesktop(home.filePath("plain/Bureau"));
    view.saveCurrentImage(false);
    EXPECT_EQ(alerts.last(), "영상 캡쳐에 실패했습니다.|확인");
    EXPECT_EQ(reasons.last(), home.filePath("plain") + ": " + QString::fromLocal8Bit(std::strerror(ENOTDIR)));

    useDesktop(desktop);
    TestSupport::writeFileBytes(desktop + "/.zelvik-Ab12Cd", "killed");
    view.removeStaleCaptureFiles();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(desktop + "/.zelvik-Ab12Cd"); }, 20000));
    EXPECT_TRUE(QFileInfo::exists(desktop + "/Clip 1.png"));

    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST_F(MovieViewCaptureTest, CopyPutsTheCaptureOnTheClipboardAsTIFF)
{
    view.setIncludeLetterBoxOnCapture(true);
    struct Case { Qt::KeyboardModifiers modifiers; QSize size; } cases[] = {
        {Qt::ControlModifier, {750, 420}},
        {Qt::ControlModifier | Qt::ShiftModifier, {746, 420}},
    };
    for (const Case &c : cases) {
        QApplication::clipboard()->clear();
        QTest::keyClick(&view, Qt::Key_C, c.modifiers);
        const QMimeData *data = QApplication::clipboard()->mimeData();
        ASSERT_TRUE(data && data->hasFormat("image/tiff"));
        const QImage image = QImage::fromData(data->data("image/tiff"), "TIFF");
        EXPECT_EQ(image.size(), c.size);
    }
}

TEST_F(MovieViewCaptureTest, ThePictureIsDrawnAboveTheLetterBox)
{
    // 1280x720 in 750x600: 421.875 high, centred at 89.06.
    resizeView(750, 600);
    PictureGeometry::LetterBox letterBox{2, true, 0, [](float) { return 40.f; }, [](float) { return 0.f; }};
    view.setLetterBox(letterBox);   // two lines of 40 fit under the centred picture
    EXPECT_EQ(view.movieRect(), QRectF(0, (600 - 421.875) / 2, 750, 421.875));
    letterBox.lineHeight = [](float) { return 60.f; };
    view.setLetterBox(letterBox);   // two lines of 60 raise it
    EXPECT_EQ(view.movieRect(), QRectF(0, 120, 750, 421.875));
    // The capture of the picture holds picture rows only, no bar.
    view.setIncludeLetterBoxOnCapture(false);
    const QImage picture = view.getCurrentImage(false);
    ASSERT_EQ(picture.size(), QSize(750, 421));
    for (const int y : {0, 420})
        EXPECT_NE(picture.pixel(375, y) & 0xffffff, 0u) << y;
    // And the view shows it there: black below and above it.
    const QImage whole = view.grabFramebuffer();
    EXPECT_EQ(whole.pixel(375, 600 - 119) & 0xffffff, 0u);
    EXPECT_NE(whole.pixel(375, 600 - 122) & 0xffffff, 0u);
    EXPECT_EQ(whole.pixel(375, 600 - 120 - 423) & 0xffffff, 0u);
}

TEST_F(MovieViewCaptureTest, TheShownSubtitlesLetterBoxAndScreenMarginRaiseThePicture)
{
    // 1280x720 in 750x600: 421.875 high, centred at 89.06.
    resizeView(750, 600);
    const auto track = std::make_shared<ZSubtitle>(QUrl());
    track->addString(ZAttributedString(QStringLiteral("Cue")), 0, 10);
    track->setEnabled(true);
    view.addSubtitle(track);
    SubtitleAttributes style;
    style.mask = SubtitleAttributes::FontMask | SubtitleAttributes::VPositionMask;
    style.fontName = QStringLiteral("DejaVu Sans");
    style.fontSize = 50;
    style.vPosition = 4;
    view.setSubtitleAttributes(style);
    const double line = view.subtitleOSD().adjustedLineHeight(750);
    ASSERT_GT(2 * line, 89.1);
    view.setLetterBoxHeight(2);
    EXPECT_NEAR(view.movieRect().y(), 2 * line, 0.01);
    view.setSubtitleScreenMargin(20);
    EXPECT_NEAR(view.movieRect().y(), 2 * line + 20, 0.01);
    view.setLetterBoxHeight(0);
    EXPECT_NEAR(view.movieRect().y(), (600 - 421.875) / 2, 0.01);
    view.removeAllSubtitles();
}

TEST_F(MovieViewCaptureTest, FullScreenRectanglesFollowTheChoices)
{
    ScreenModes modes;
    view.setDelegate(&modes);
    const QRectF screen(0, 0, 1920, 1080);
    view.setFullScreenUnderScan(10);
    EXPECT_EQ(view.calcMovieRectForBoundingRect(screen), screen);   // not in full screen
    modes.fullScreen = true;
    EXPECT_EQ(view.calcMovieRectForBoundingRect(screen), QRectF(96, 54, 1728, 972));
    view.setFullScreenUnderScan(0);
    view.setFullScreenMovieSize(QSizeF(750, 723));
    EXPECT_EQ(view.calcMovieRectForBoundingRect(screen), QRectF(585, 178.5, 750, 723));
    view.setFullScreenMovieSize(QSizeF(2000, 723));   // larger than the screen: fitted
    EXPECT_EQ(view.calcMovieRectForBoundingRect(screen), screen);
    view.setFullScreenMovieSize(QSizeF());
    view.setFullScreenFill(1);
    EXPECT_EQ(view.calcMovieRectForBoundingRect(QRectF(0, 0, 1600, 1200)), QRectF(0, 0, 1600, 1200));
    view.setFullScreenFill(0);
    EXPECT_EQ(view.calcMovieRectForBoundingRect(QRectF(0, 0, 1600, 1200)), QRectF(0, 150, 1600, 900));
    view.setDelegate(nullptr);
}

// The first picture of each stream, captured at its own size, against
// ffmpeg's RGB of the same decoded frame read with the stream's matrix and
// range: the screen and the capture read each stream's colours as it says.
namespace {

// The view at the size shows the file's first picture: its capture.
QImage firstPictureAtSize(ZMovieView &view, HostClock &clock, const QString &path, const QSize &size)
{
    view.resize(size);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.grabFramebuffer().size() == size; }, 20000));
    std::unique_ptr<ZMovie_FFmpeg> movie = openMovie(path, clock);
    view.hideLogo();
    view.setMovie(movie.get());
    movie->gotoTime(0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.rootLayer()->movie()->picturesShown() > 0; }, 20000));
    const QImage capture = view.getCurrentImage(false);
    view.setMovie(nullptr);
    movie->cleanup();
    return capture;
}

}

TEST_F(ShownMovieViewTest, ACaptureHasTheColoursItsStreamNames)
{
    for (const ColourCase &c : colourCases) {
        SCOPED_TRACE(c.name);
        const QString path = TestSupport::ffmpegFixture(c.name, c.encoding);
        ASSERT_FALSE(path.isEmpty());
        const QString reference = TestSupport::ffmpegFixture(
            QString(c.name) + ".rgb",
            {"-i", path, "-frames:v", "1", "-vf",
             QString("scale=in_color_matrix=%1:in_range=%2:out_range=pc,format=rgb24").arg(c.matrix, c.range),
             "-f", "rawvideo"});
        ASSERT_FALSE(reference.isEmpty());
        const QImage capture = firstPictureAtSize(view, clock, path, QSize(c.width, c.height));
        ASSERT_EQ(capture.size(), QSize(c.width, c.height));
        EXPECT_GE(psnr(capture, readRgb(reference, c.width, c.height)), 30);
    }
}

// A 4:2:0 picture's colours are interpolated between its chroma samples,
// at the place its stream gives them (left of each pair of pixels, midway
// between the two rows, as H.264 and MPEG-2 place them unless told
// otherwise): shown at its own size and at twice its size, it is ffmpeg's
// conversion of the same frame with the colours interpolated bilinearly
// from the same place, without the steps that colours taken from the
// nearest sample make at colour edges. At its own size ffmpeg interpolates
// only when the chroma is made full-size first.
TEST_F(ShownMovieViewTest, FourTwoZeroColoursAreInterpolatedFromWhereTheStreamPutsThem)
{
    const QString path = TestSupport::ffmpegFixture(
        "colour-h264-420-360p.mkv", {"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=10", "-t", "1", "-c:v",
                                     "libx264", "-preset", "ultrafast", "-qp", "0", "-pix_fmt", "yuv420p"});
    ASSERT_FALSE(path.isEmpty());
    const QString toRgb = "in_color_matrix=bt601:in_range=tv:out_range=pc,format=rgb24";
    const QString siting = "in_h_chr_pos=0:in_v_chr_pos=128";
    const struct {
        QSize size;
        QString filters;
    } cases[] = {
        {{640, 360},
         "scale=flags=bilinear+accurate_rnd:" + siting + ":out_h_chr_pos=0:out_v_chr_pos=0,format=yuv444p,scale=" + toRgb},
        {{1280, 720}, "scale=1280:720:flags=bilinear+full_chroma_int+accurate_rnd:" + siting + ":" + toRgb},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size.width());
        const QString reference = TestSupport::ffmpegFixture(
            QString("colour-h264-420-interpolated-%1.rgb").arg(c.size.width()),
            {"-i", path, "-frames:v", "1", "-vf", c.filters, "-f", "rawvideo"});
        ASSERT_FALSE(reference.isEmpty());
        const QImage capture = firstPictureAtSize(view, clock, path, c.size);
        ASSERT_EQ(capture.size(), c.size);
        EXPECT_GE(psnr(capture, readRgb(reference, c.size.width(), c.size.height())), 50);
    }
}
