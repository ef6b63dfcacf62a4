// The renderer's images against a plain reference drawing of the same cue:
// each run's glyph outlines joined into one path, filled and stroked with
// QPainter into an image of its own, its alpha blurred with a
// floating-point Gaussian, and then, once per shadowed pass, the shadow and
// the outlined text pasted over what is there with QPainter, before the
// last fill pass. The renderer draws its own way and composites the passes
// arithmetically; the two must agree to within rounding.
#include "Shared/ZAttributedStringStyling.h"
#include "View/OSDTextLayout.h"
#include "View/ZMovieOSD.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// The field order is part of the contract, because the cases below fill it by position: {1280, 24,
// 4, 0, 2.25f, 5} means blur 0, offset 2.25 and darkness 5. Sizes are for a picture 640 wide and
// get scaled by width / 640; strokeWidth is a percentage of the font size.
struct Style {
    double width;  // of the picture
    float fontSize = 24;
    float strokeWidth = 4;
    float shadowBlur = 2;
    float shadowOffset = 1;
    int shadowDarkness = 5;
    QColor shadowColor{0, 0, 0, 255};
    QColor textColor{255, 255, 255, 255};
    QColor strokeColor{0, 0, 0, 255};
    float lineSpacing = 0;
};

// Each run as one path: filled (unless outlined and stroked only) and, when
// outlined, stroked with round joins.
void paintRuns(QPainter &painter, const std::vector<OSDText::GlyphRun> &runs, bool outlined)
{
    for (const OSDText::GlyphRun &run : runs) {
        QPainterPath path;
        for (const QPainterPath &glyph : OSDText::glyphOutlines(run))
            path.addPath(glyph);
        // The sign of the stroke width picks the mode: negative fills and strokes, positive
        // strokes only, zero fills only. referenceText() negates the style's value, so a style of
        // 4 arrives as -4 and is filled and stroked, while the case with -5 arrives as 5 and gives
        // a bare outline.
        if (!outlined || run.strokeWidth <= 0)
            painter.fillPath(path, run.fill);
        if (outlined && run.strokeWidth != 0) {
            // A percentage of the font size: width -4 at size 72 gives a pen 2.88 wide. The pen is
            // centred on the path, so half of it lies inside the glyph until the last fill pass
            // covers it.
            const double width = std::abs(run.strokeWidth) * run.fontSize / 100;
            painter.strokePath(path, QPen(run.stroke, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        }
    }
}

QImage transparentImage(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the painters blend over what is there, so it
    // must be cleared first.
    image.fill(Qt::transparent);
    return image;
}

// A Gaussian of the deviation over 3 deviations each way, edges reading 0,
// in double precision.
void referenceBlur(std::vector<double> &plane, int width, int height, double sigma)
{
    // A sharp shadow has deviation 0, which would divide by zero in the exponent. Just under 0.1
    // the neighbour's weight is about exp(-50), so skipping the blur changes nothing visible.
    if (sigma < 0.1)
        return;
    const int radius = int(std::ceil(3 * sigma));
    std::vector<double> kernel(size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += kernel[size_t(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma));
    // Weights that sum to 1 keep the alpha inside a large opaque area at its old value.
    for (double &k : kernel)
        k /= sum;
    // Blurs each line along its length; at(l, i) maps line and position to a plane element, so one
    // body serves rows and columns. Results collect in a separate buffer because later positions
    // still need the unblurred neighbours.
    const auto pass = [&](int count, int lines, auto at) {
        std::vector<double> line(static_cast<size_t>(count));
        for (int l = 0; l < lines; ++l) {
            for (int i = 0; i < count; ++i) {
                double v = 0;
                // Clamping the range drops the taps outside the plane without rescaling the
                // others, which is what makes the edges read as 0.
                for (int j = std::max(0, i - radius); j <= std::min(count - 1, i + radius); ++j)
                    v += kernel[size_t(j - i + radius)] * at(l, j);
                line[size_t(i)] = v;
            }
            for (int i = 0; i < count; ++i)
                at(l, i) = line[size_t(i)];
        }
    };
    // A two-dimensional Gaussian is the product of two one-dimensional ones, so blurring rows and
    // then columns gives the full result.
    pass(width, height, [&](int y, int x) -> double & { return plane[size_t(y * width + x)]; });
    pass(height, width, [&](int x, int y) -> double & { return plane[size_t(y * width + x)]; });
}

QImage referenceShadow(const QImage &drawing, const QColor &color, double blurRadius)
{
    const int w = drawing.width(), h = drawing.height();
    std::vector<double> alpha(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            alpha[size_t(y * w + x)] = qAlpha(drawing.pixel(x, y));
    // The deviation is half the blur radius. Blur 2 at width 1920 is a radius of 6, so deviation
    // 3, a kernel reach of 9 and 19 taps.
    referenceBlur(alpha, w, h, blurRadius / 2);
    QImage shadow(drawing.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // k is the shadow's final opacity from 0 to 1. The colours are multiplied by it
            // because the format is premultiplied: full coverage with QColor(200, 0, 0, 120) gives
            // k = 0.47, stored as red 94 and alpha 120.
            const double k = std::min(255.0, alpha[size_t(y * w + x)]) * color.alpha() / 255 / 255;
            shadow.setPixel(x, y, qRgba(int(color.red() * k + 0.5), int(color.green() * k + 0.5),
                                        int(color.blue() * k + 0.5), int(255 * k + 0.5)));
        }
    return shadow;
}

QImage referenceText(const ZAttributedString &string, const Style &style)
{
    const double s = style.width / 640;
    QFont font(QStringLiteral("DejaVu Sans"));
    // Small text is held at 10 pixels, so a change to the renderer's minimum has to be made here
    // too.
    font.setPixelSize(int(std::lround(std::max(style.fontSize * s, 10.0))));
    ZAttributedString text = string;
    const ZParagraphStyle paragraph{Qt::AlignHCenter, style.lineSpacing * s};
    ZStyling::applyFont(text, font, style.textColor, style.strokeColor, -style.strokeWidth, paragraph);
    const OSDText::LaidOutText laidOut =
        OSDText::layOut(text, font, style.width, paragraph.lineSpacing, paragraph.alignment);
    // The margin of 25 s is 10 s at the left and top, set by origin, and 15 s at the right and
    // bottom, which leaves room for the shadow.
    const QSize size(int(std::ceil(laidOut.size.width() + 25 * s)), int(std::ceil(laidOut.size.height() + 25 * s)));
    const QPointF origin(10 * s, 10 * s);
    QImage image = transparentImage(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double blur = s * style.shadowBlur;
    // Without blur the shadow is pasted once whatever the darkness, so blur 0 with darkness 5
    // still makes one pass. With blur, darkness 0 leaves only the plain fill.
    const int passes = blur > 0 ? std::max(0, style.shadowDarkness) : 1;
    if (passes > 0) {
        QImage outlined = transparentImage(size);
        QPainter outlinePainter(&outlined);
        outlinePainter.setRenderHint(QPainter::Antialiasing);
        outlinePainter.translate(origin);
        paintRuns(outlinePainter, laidOut.runs, true);
        outlinePainter.end();
        const QImage shadow = referenceShadow(outlined, style.shadowColor, blur);
        const QPointF offset(s * style.shadowOffset, s * style.shadowOffset);
        // Pasting the same two images repeatedly deepens their translucent parts. From the second
        // pass on, the shadow also falls on the text already there, so the order within a pass
        // matters.
        for (int i = 0; i < passes; ++i) {
            painter.drawImage(offset, shadow);
            painter.drawImage(QPointF(0, 0), outlined);
        }
    }
    painter.translate(origin);
    paintRuns(painter, laidOut.runs, false);
    return image;
}

// Hands over the same values that referenceText() uses, but unscaled: the renderer learns the
// picture width from setViewBounds(). The font name must match the one in referenceText().
std::unique_ptr<ZMovieOSD> rendererFor(const Style &style)
{
    auto osd = std::make_unique<ZMovieOSD>();
    osd->initTextRendering();
    osd->setFontName(QStringLiteral("DejaVu Sans"), style.fontSize);
    osd->setStrokeWidth(style.strokeWidth);
    osd->setShadowBlur(style.shadowBlur);
    osd->setShadowOffset(style.shadowOffset);
    osd->setShadowDarkness(style.shadowDarkness);
    osd->setShadowColor(style.shadowColor);
    osd->setTextColor(style.textColor);
    osd->setStrokeColor(style.strokeColor);
    osd->setLineSpacing(style.lineSpacing);
    const QRectF rect(0, 0, style.width, style.width * 9 / 16);
    osd->setViewBounds(rect, rect, 0);
    return osd;
}

// The peak signal-to-noise ratio of b against a over the four channels.
double psnr(const QImage &a, const QImage &b)
{
    // Reads b at a's coordinates, so both images must have the same size; the tests assert that
    // before calling.
    double squares = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int shift : {0, 8, 16, 24}) {
                const double d = int(p >> shift & 0xff) - int(q >> shift & 0xff);
                squares += d * d;
            }
        }
    const double mean = squares / (4.0 * a.width() * a.height());
    // Identical images have no error to divide by and count as infinitely good, which passes a
    // lower limit.
    return mean == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mean);
}

// Mixes a line break, an italic part and a part with its own colour, so that the text does not
// come down to a single uniform run.
ZAttributedString twoLineCue()
{
    ZAttributedString cue(QStringLiteral("The first line of a subtitle cue\n"));
    ZTextAttributes italic;
    italic.markers.insert(QString::fromLatin1(ZFontItalicAttributeName));
    cue.append(QStringLiteral("and its second, in italics"), italic);
    ZTextAttributes yellow;
    yellow.foregroundColor = QColor(255, 230, 0);
    cue.append(QStringLiteral(" — gelb"), yellow);
    return cue;
}

}

TEST(ZMovieOSDReference, TextImagesMatchThePaintedPasses)
{
    struct Case {
        const char *name;
        Style style;
    } cases[] = {
        {"blur 2, darkness 5 at 1920", {1920}},
        {"blur 2, darkness 5 at 640", {640}},
        {"sharp shadow half a pixel off the grid", {1280, 24, 4, 0, 2.25f, 5}},
        {"no shadow passes", {1280, 24, 4, 2, 1, 0}},
        {"one pass, half-transparent red shadow far off", {960, 30, 6, 3, 6, 1, QColor(200, 0, 0, 120)}},
        {"outline only, translucent text", {1280, 24, -5, 1, 1, 3, QColor(0, 0, 0, 255), QColor(255, 255, 255, 160)}},
        {"no outline, line spacing", {1280, 18, 0, 2, 1, 4, QColor(0, 0, 40, 200), QColor(255, 255, 255, 255),
                                      QColor(0, 0, 0, 255), 8}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage ours = rendererFor(c.style)->makeTexImageForString(twoLineCue());
        const QImage reference = referenceText(twoLineCue(), c.style);
        ASSERT_EQ(ours.size(), reference.size());
        // 40 dB allows a mean squared error of about 6.5, or some 2.5 levels out of 255 per
        // channel. Clear pixels count in the mean as well.
        EXPECT_GT(psnr(reference, ours), 40.0);
    }
}

TEST(ZMovieOSDReference, PictureImagesMatchThePaintedPasses)
{
    // A picture subtitle as the VobSub decoder makes them: opaque strokes
    // and a half-transparent box on a clear ground.
    QImage picture = transparentImage(QSize(300, 60));
    {
        // The inner block ends this painter before the picture is read.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRect(4, 4, 292, 52), QColor(0, 0, 0, 100));
        painter.setPen(QPen(Qt::white, 5));
        painter.drawEllipse(QRect(20, 12, 40, 36));
        painter.drawLine(80, 10, 280, 50);
    }
    for (const int darkness : {1, 5}) {
        SCOPED_TRACE(darkness);
        const Style style{1280, 24, 0, 2, 1, darkness};
        const std::unique_ptr<ZMovieOSD> osd = rendererFor(style);
        osd->setImageBaseWidth(720);
        const QImage ours = osd->makeTexImageForImage(picture);

        const double s = style.width / 640;
        // The picture is 300 of 720 base units wide, so at width 1280 it covers 533.3 by 106.7
        // pixels; with the margins of 50 the image is 584 by 157.
        const double w = style.width * 300 / 720;
        const QSizeF size(w, 60 * w / 300);
        QImage scaled = transparentImage(QSize(int(std::ceil(size.width() + 25 * s)),
                                               int(std::ceil(size.height() + 25 * s))));
        QPainter scaledPainter(&scaled);
        scaledPainter.setRenderHint(QPainter::SmoothPixmapTransform);
        scaledPainter.drawImage(QRectF(QPointF(10 * s, 10 * s), size), picture);
        scaledPainter.end();
        const QImage shadow = referenceShadow(scaled, style.shadowColor, s * style.shadowBlur);
        QImage reference = transparentImage(scaled.size());
        QPainter painter(&reference);
        // The blur is above 0 here, so the passes equal the darkness. Pictures have no glyphs to
        // fill, so nothing follows the last pass.
        for (int i = 0; i < darkness; ++i) {
            painter.drawImage(QPointF(s, s), shadow);
            painter.drawImage(QPointF(0, 0), scaled);
        }
        painter.end();
        ASSERT_EQ(ours.size(), reference.size());
        EXPECT_GT(psnr(reference, ours), 40.0);
    }
}
