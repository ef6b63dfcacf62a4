// The on-screen display renderer: sizes and pads scaled by the picture
// width, the shadow passes, picture subtitles scaled by their base width,
// the style setters, and the worker that renders texts off the window's
// thread.
#include "View/OSDTextWorker.h"
#include "View/ZMovieOSD.h"

#include <QFontMetricsF>
#include <QTest>
#include <gtest/gtest.h>

#include <thread>

namespace {

// The ink of an image: the rectangle of pixels that are not transparent.
QRect inkRect(const QImage &image)
{
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

// A renderer for a picture of the width, its shadow sharp and under the
// text, its outline off, so that the ink is the glyphs' own.
std::unique_ptr<ZMovieOSD> plainRenderer(double width)
{
    auto osd = std::make_unique<ZMovieOSD>();
    osd->initTextRendering();
    osd->setFontName(QStringLiteral("DejaVu Sans"), 24);
    osd->setStrokeWidth(0);
    osd->setShadowBlur(0);
    osd->setShadowOffset(0);
    const QRectF rect(0, 0, width, width * 9 / 16);
    osd->setViewBounds(rect, rect, 0);
    return osd;
}

}

TEST(ZMovieOSD, TextImageSizeAndPadsScaleWithThePictureWidth)
{
    for (const double width : {640.0, 1280.0}) {
        SCOPED_TRACE(width);
        const double s = width / 640;
        const std::unique_ptr<ZMovieOSD> osd = plainRenderer(width);
        const QImage image = osd->makeTexImageForString(ZAttributedString(QStringLiteral("Hello")));
        ASSERT_FALSE(image.isNull());
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(int(24 * s));
        const QFontMetricsF metrics(font);
        // One line: the line's height and the text's width, plus 25 s.
        EXPECT_NEAR(image.height(), metrics.height() + metrics.leading() + 25 * s, 1.5);
        EXPECT_NEAR(image.width(), metrics.horizontalAdvance(QStringLiteral("Hello")) + 25 * s, 1.5);
        // The text starts 10 s from the left and the top, and leaves at
        // least 15 s free to the right and (with the descent) below.
        const QRect ink = inkRect(image);
        EXPECT_GE(ink.left(), int(10 * s) - 1);
        EXPECT_LE(ink.left(), int(10 * s) + 3 * s);
        EXPECT_GE(ink.top(), int(10 * s) - 1);
        EXPECT_GE(image.width() - 1 - ink.right(), int(15 * s) - 1);
        EXPECT_GE(image.height() - 1 - ink.bottom(), int(15 * s));
    }
}

TEST(ZMovieOSD, TextTallerThanTheMovieIsCutAtItsHeight)
{
    // One line of a damaged script: 200,000 "{" would wrap to a picture
    // thousands of lines tall.
    const std::unique_ptr<ZMovieOSD> osd = plainRenderer(640);
    const QImage image = osd->makeTexImageForString(ZAttributedString(QString(200000, u'{')));
    ASSERT_FALSE(image.isNull());
    EXPECT_LE(image.height(), 360 + 2 * 30 + 25);
    EXPECT_GE(image.height(), 360);
    // Text that fits is drawn whole.
    const ZAttributedString twoLines(QStringLiteral("one\ntwo"));
    EXPECT_GT(osd->makeTexImageForString(twoLines).height(),
              osd->makeTexImageForString(ZAttributedString(QStringLiteral("one"))).height());
}

TEST(ZMovieOSD, TextIsWhiteWithABlackOutline)
{
    ZMovieOSD osd;
    osd.initTextRendering();
    osd.setFontName(QStringLiteral("DejaVu Sans"), 24);
    osd.setStrokeWidth(8);
    const QRectF rect(0, 0, 1280, 720);
    osd.setViewBounds(rect, rect, 0);
    const QImage image = osd.makeTexImageForString(ZAttributedString(QStringLiteral("HH")));
    int white = 0, black = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            white += qAlpha(p) == 255 && qGray(p) > 240;
            black += qAlpha(p) == 255 && qGray(p) < 20;
        }
    EXPECT_GT(white, 100);
    EXPECT_GT(black, 100);
}

TEST(ZMovieOSD, LinesAreSeparatedByTheScaledLineSpacing)
{
    const std::unique_ptr<ZMovieOSD> osd = plainRenderer(1280);
    const ZAttributedString text(QStringLiteral("One\nTwo"));
    const int tight = osd->makeTexImageForString(text).height();
    osd->setLineSpacing(10);
    EXPECT_EQ(osd->makeTexImageForString(text).height(), tight + 20);
    EXPECT_FLOAT_EQ(osd->adjustedLineSpacing(1280), 20);
}

TEST(ZMovieOSD, ShadowPasses)
{
    EXPECT_EQ(osdShadowPasses(0, 5), 1);
    EXPECT_EQ(osdShadowPasses(2, 5), 5);
    EXPECT_EQ(osdShadowPasses(2, 0), 0);

    // A shadow well apart from the text, half transparent: drawn once when
    // sharp, five times (deeper) when blurred a little.
    const auto shadowAlpha = [](float blur) {
        const std::unique_ptr<ZMovieOSD> osd = plainRenderer(640);
        osd->setShadowColor(QColor(0, 0, 0, 51));
        osd->setShadowOffset(12);
        osd->setShadowDarkness(5);
        osd->setShadowBlur(blur);
        const QImage image = osd->makeTexImageForString(ZAttributedString(QStringLiteral("l")));
        const QRect ink = inkRect(image);
        // The bottom right corner of the ink is the shadow alone.
        return qAlpha(image.pixel(ink.right() - 1, ink.bottom() - 1));
    };
    EXPECT_NEAR(shadowAlpha(0), 51, 2);
    EXPECT_NEAR(shadowAlpha(0.01f), 255 * (1 - std::pow(1 - 0.2, 5)), 4);
}

TEST(ZMovieOSD, PictureSubtitlesScaleByTheirBaseWidthAndTheFontSize)
{
    const QImage picture = [] {
        QImage image(360, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        return image;
    }();
    struct Case {
        float fontSize;
        QSize expected;
    } cases[] = {{24, QSize(360, 40)}, {48, QSize(720, 80)}};
    for (const Case &c : cases) {
        ZMovieOSD osd;
        osd.setFontName(QString(), c.fontSize);
        const QRectF rect(0, 0, 720, 480);
        osd.setViewBounds(rect, rect, 0);
        osd.setImageBaseWidth(720);
        const double pad = 25 * 720.0 / 640;
        const QImage image = osd.makeTexImageForImage(picture);
        EXPECT_NEAR(image.width(), c.expected.width() + pad, 1);
        EXPECT_NEAR(image.height(), c.expected.height() + pad, 1);
    }
}

TEST(ZMovieOSD, SettersReportChanges)
{
    ZMovieOSD osd;
    osd.initTextRendering();
    EXPECT_TRUE(osd.setHMargin(5));
    EXPECT_FALSE(osd.setHMargin(5));
    EXPECT_FLOAT_EQ(osd.hMargin(), 5);
    EXPECT_TRUE(osd.setStrokeWidth(4));
    EXPECT_FLOAT_EQ(osd.strokeWidth(), -4);
    EXPECT_FALSE(osd.setStrokeWidth(4));
    EXPECT_TRUE(osd.setFontName(QStringLiteral("DejaVu Sans"), 20));
    EXPECT_FALSE(osd.setFontName(QStringLiteral("DejaVu Sans"), 20));
    EXPECT_TRUE(osd.updateMask() & ZMovieOSD::FontUpdate);

    // The letter-box code moves between the letter box and the picture's
    // bottom, the chosen code staying.
    osd.setVPosition(4);
    osd.updateVPosition(false);
    EXPECT_EQ(osd.vPosition(), 3);
    osd.updateVPosition(true);
    EXPECT_EQ(osd.vPosition(), 4);
    EXPECT_EQ(osd.vPositionPrefs(), 4);
}

TEST(ZMovieOSD, SmallFontsRenderAtTenPoints)
{
    // Size 8 at 640 wide and size 20 at 160 wide both render at 10 points.
    const auto height = [](float size, double width) {
        ZMovieOSD osd;
        osd.initTextRendering();
        osd.setFontName(QStringLiteral("DejaVu Sans"), size);
        osd.setStrokeWidth(0);
        const QRectF rect(0, 0, width, width);
        osd.setViewBounds(rect, rect, 0);
        return osd.makeTexImageForString(ZAttributedString(QStringLiteral("x"))).height() - 25 * width / 640;
    };
    EXPECT_NEAR(height(8, 640), height(10, 640), 0.5);
    EXPECT_NEAR(height(20, 160), height(10, 640), 1);
}

TEST(ZMovieOSD, ContentIsRenderedOncePerChange)
{
    const std::unique_ptr<ZMovieOSD> osd = plainRenderer(640);
    EXPECT_TRUE(osd->makeTexImageForString(ZAttributedString()).isNull());
    osd->setString(ZAttributedString(QStringLiteral("Play")));
    EXPECT_TRUE(osd->hasContent());
    osd->drawOnScreen();
    const QImage first = osd->texImage();
    ASSERT_FALSE(first.isNull());
    osd->drawOnScreen();
    EXPECT_EQ(osd->texImage().cacheKey(), first.cacheKey());
    EXPECT_FALSE(osd->setString(ZAttributedString(QStringLiteral("Play"))));
    osd->clearContent();
    EXPECT_FALSE(osd->hasContent());
    EXPECT_TRUE(osd->texImage().isNull());
}

TEST(ZMovieOSD, ImagesDoNotDependOnTheFacesRenderedBefore)
{
    // Glyph outlines are kept per thread and face: each face and size
    // rendered after the others on one thread must give the image that a
    // thread that never rendered anything gives.
    const std::pair<const char *, float> faces[] = {
        {"DejaVu Sans", 24}, {"DejaVu Serif", 24}, {"DejaVu Sans", 30}, {"DejaVu Sans Mono", 24}};
    const auto render = [](const char *name, float size) {
        std::unique_ptr<ZMovieOSD> osd = plainRenderer(640);
        osd->setFontName(QString::fromLatin1(name), size);
        ZAttributedString cue(QStringLiteral("Same glyphs, other faces\n"));
        ZTextAttributes italic;
        italic.markers.insert(QString::fromLatin1(ZFontItalicAttributeName));
        cue.append(QStringLiteral("and in italics"), italic);
        return osd->makeTexImageForString(cue);
    };
    std::vector<QImage> warm;
    for (const auto &[name, size] : faces)
        warm.push_back(render(name, size));
    for (size_t i = 0; i < std::size(faces); ++i) {
        SCOPED_TRACE(faces[i].first);
        QImage fresh;
        std::thread([&] { fresh = render(faces[i].first, faces[i].second); }).join();
        EXPECT_EQ(warm[i], fresh);
    }
}

// A renderer that takes another's style draws its texts pixel for pixel as
// the other does, whatever the style: each value is copied.
TEST(ZMovieOSD, ACopiedStyleRendersTheSameImage)
{
    ZMovieOSD styled;
    styled.initTextRendering();
    styled.setFontName(QStringLiteral("DejaVu Serif"), 30);
    styled.setTextColor(QColor(250, 200, 20));
    styled.setStrokeColor(QColor(20, 40, 200));
    styled.setStrokeWidth(14);
    styled.setShadowColor(QColor(120, 0, 0));
    styled.setShadowBlur(3);
    styled.setShadowOffset(4);
    styled.setShadowDarkness(2);
    styled.setLineSpacing(6);
    styled.setTextAlignment(Qt::AlignRight);
    styled.setHMargin(12);
    const QRectF rect(0, 0, 960, 540);
    styled.setViewBounds(rect, rect.adjusted(0, 30, 0, -30), 0);
    const ZAttributedString text(QStringLiteral("A long line that the margins break\nand a second"));

    ZMovieOSD copy;
    copy.initTextRendering();
    copy.copyStyle(styled);
    const QImage expected = styled.makeTexImageForString(text);
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(copy.makeTexImageForString(text), expected);
    EXPECT_EQ(copy.hMargin(), styled.hMargin());
    EXPECT_EQ(copy.movieRect(), styled.movieRect());

    // A later change of the style is taken at the next copy.
    styled.setFontName(QStringLiteral("DejaVu Sans"), 18);
    copy.copyStyle(styled);
    EXPECT_EQ(copy.makeTexImageForString(text), styled.makeTexImageForString(text));
}

// The worker renders with the style the renderer has when it draws, on a
// thread of its own, and hands over only the newest text's image.
TEST(OSDTextWorker, RendersTheNewestTextWithTheStylesRenderer)
{
    auto style = std::make_shared<ZMovieOSD>();
    style->initTextRendering();
    style->setFontName(QStringLiteral("DejaVu Sans"), 24);
    const QRectF rect(0, 0, 640, 360);
    style->setViewBounds(rect, rect, 0);
    OSDTextWorker worker(style);
    std::vector<QImage> rendered;
    worker.render(ZAttributedString(QStringLiteral("Play")), [&](const QImage &image) { rendered.push_back(image); });
    worker.render(ZAttributedString(QStringLiteral("Pause")), [&](const QImage &image) { rendered.push_back(image); });
    EXPECT_TRUE(worker.isBusy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker.isBusy(); }, 20000));
    ASSERT_EQ(rendered.size(), 1u);
    EXPECT_EQ(rendered.front(), style->makeTexImageForString(ZAttributedString(QStringLiteral("Pause"))));

    // A cancelled text hands nothing over.
    worker.render(ZAttributedString(QStringLiteral("Stop")), [&](const QImage &image) { rendered.push_back(image); });
    worker.cancel();
    EXPECT_FALSE(worker.isBusy());
    worker.render(ZAttributedString(QStringLiteral("Play")), [&](const QImage &image) { rendered.push_back(image); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !worker.isBusy(); }, 20000));
    ASSERT_EQ(rendered.size(), 2u);
    EXPECT_EQ(rendered.back(), style->makeTexImageForString(ZAttributedString(QStringLiteral("Play"))));
}
