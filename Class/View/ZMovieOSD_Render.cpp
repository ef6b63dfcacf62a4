// The renderer's drawing: styled text laid out with QTextLayout and drawn
// from glyph masks (outline passes with the shadow, then a plain fill), and
// pictures scaled to the movie with the same shadow. Everything is drawn
// into QImages, so it runs on the render thread as well as the main thread.
#include "Platform/Localization.h"
#include "Shared/ZAttributedStringStyling.h"
#include "View/OSDTextLayout.h"
#include "View/ShadowPasses.h"
#include "ZMovieOSD.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using OSDText::LaidOutText;

constexpr float MinimumFontSize = 10;

QFont fontOfSize(const QString &name, double size)
{
    QFont font(name);
    font.setPixelSize(qMax(1, int(std::lround(size))));
    return font;
}

// A clear drawing surface of the size whose memory the thread keeps from
// one image to the next, so that the intermediate drawings cost no fresh
// pages. Valid until the thread's next call.
QImage scratchImage(const QSize &size)
{
    thread_local std::vector<uchar> memory;
    const qsizetype bytesPerLine = qsizetype(size.width()) * 4;
    const size_t bytes = size_t(bytesPerLine) * size_t(size.height());
    if (memory.size() < bytes)
        memory.resize(bytes);
    std::fill_n(memory.data(), bytes, uchar(0));
    return QImage(memory.data(), size.width(), size.height(), bytesPerLine, QImage::Format_ARGB32_Premultiplied);
}

}

void ZMovieOSD::updateShadowIfNeeded()
{
    if (!(_updateMask & ShadowUpdate))
        return;
    _updateMask &= ~uint32_t(ShadowUpdate);
    const double s = scale();
    const int offset = int(std::lround(s * _shadowOffset));
    _shadow = ShadowPasses{_shadowColor, s * _shadowBlur, QPoint(offset, offset),
                           osdShadowPasses(s * _shadowBlur, _shadowDarkness)};
}

void ZMovieOSD::updateFontIfNeeded()
{
    if (!(_updateMask & FontUpdate))
        return;
    _updateMask &= ~uint32_t(FontUpdate);
    _font = fontOfSize(_fontName, qMax(_fontSize * scale(), MinimumFontSize));
}

int osdShadowPasses(double blurRadius, int darkness)
{
    return blurRadius > 0 ? qMax(0, darkness) : 1;
}

QImage ZMovieOSD::makeTexImageForString(const ZAttributedString &string)
{
    if (string.isEmpty())
        return QImage();
    std::lock_guard guard(_lock);
    updateShadowIfNeeded();
    updateFontIfNeeded();
    return renderString(string);
}

QImage ZMovieOSD::renderString(const ZAttributedString &string)
{
    const double s = scale();
    ZAttributedString text = string;
    ZParagraphStyle paragraph = _paragraphStyle;
    paragraph.lineSpacing = _lineSpacing * s;
    ZStyling::applyFont(text, *_font, _textColor, _strokeColor, _strokeWidth, paragraph);
    const double available = _movieRect.width() * (1 - 2 * _hMargin);
    // Lines past the movie's height could never be seen.
    const LaidOutText laidOut = OSDText::layOut(text, *_font, available, paragraph.lineSpacing, paragraph.alignment,
                                                _movieRect.height());

    // The text starts 10 s from the left and the top, leaving 15 s right
    // and below for the shadow that falls that way.
    const double pad = 25 * s;
    const QSize size(int(std::ceil(laidOut.size.width() + pad)), int(std::ceil(laidOut.size.height() + pad)));
    const QPointF origin(10 * s, 10 * s);
    // Every pixel of the image is written by the shadowed passes.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (_shadow.passes > 0) {
        QImage outlined = scratchImage(size);
        const QRect ink = OSDText::drawRuns(outlined, origin, laidOut.runs, true);
        drawShadowPasses(outlined, _shadow, image, &ink);
    } else {
        image.fill(Qt::transparent);
    }
    // The last pass fills the text without the outline and the shadow.
    OSDText::drawRuns(image, origin, laidOut.runs, false);
    return image;
}

QSizeF ZMovieOSD::pictureSize(const QSize &imageSize) const
{
    const double w0 = imageSize.width(), h0 = imageSize.height();
    if (_imageBaseWidth > 0) {
        const double w = (_movieRect.width() * w0 / _imageBaseWidth) * qMax(_fontSize, MinimumFontSize) / 24;
        return QSizeF(w, h0 * w / w0);
    }
    const double side = qMin(_movieRect.width(), _movieRect.height());
    if ((w0 < _movieRect.width() && h0 < _movieRect.height()) || side <= 0)
        return QSizeF(w0, h0);
    // Too large for the movie: scaled down into the square of its smaller side.
    const double k = side / qMax(w0, h0);
    return QSizeF(w0 * k, h0 * k);
}

QImage ZMovieOSD::makeTexImageForImage(const QImage &picture)
{
    if (picture.isNull())
        return QImage();
    std::lock_guard guard(_lock);
    updateShadowIfNeeded();
    return renderImage(picture);
}

QImage ZMovieOSD::renderImage(const QImage &picture)
{
    const double s = scale();
    const QSizeF pictureSize = this->pictureSize(picture.size());
    const double pad = 25 * s;
    const QSize size(int(std::ceil(pictureSize.width() + pad)), int(std::ceil(pictureSize.height() + pad)));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (_shadow.passes == 0) {
        image.fill(Qt::transparent);
        return image;
    }
    QImage scaled = scratchImage(size);
    QPainter scaledPainter(&scaled);
    scaledPainter.setRenderHint(QPainter::SmoothPixmapTransform);
    scaledPainter.drawImage(QRectF(QPointF(10 * s, 10 * s), pictureSize), picture);
    scaledPainter.end();
    drawShadowPasses(scaled, _shadow, image);
    return image;
}

float ZMovieOSD::adjustedLineHeight(float width) const
{
    std::lock_guard guard(_lock);
    // Measured at a large size and scaled, so that sizes below one pixel
    // give their fraction of a line rather than a whole pixel.
    constexpr double MeasureSize = 100;
    const ZAttributedString text(ZLocalized("SubtitleTestChar"));
    const LaidOutText laidOut = OSDText::layOut(text, fontOfSize(_fontName, MeasureSize), 1000, 0, Qt::AlignLeft);
    return float(laidOut.size.height() * (width * _fontSize / 640) / MeasureSize);
}
