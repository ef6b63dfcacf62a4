/*
 * Measures the lines first, as their widest advance and their count fix the image's size, then
 * gathers every line into one path that is stroked and filled in turn. Empty text gives a null
 * image.
 */
#include "View/OSDTextImage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

QImage osdTextImage(const QString &text, double fontSize, Qt::Alignment alignment)
{
    if (text.isEmpty())
        return QImage();
    QFont font;
    font.setPixelSize(qMax(1, qRound(fontSize)));
    const QFontMetricsF metrics(font);
    const QStringList lines = text.split('\n');
    const double outline = qMax(1.0, fontSize / 8);
    double width = 0;
    for (const QString &line : lines)
        width = qMax(width, metrics.horizontalAdvance(line));
    // The pen is twice the outline wide and centred on the glyph's edge, so half of it spills
    // outwards. At font size 24 the outline is 3, the pen 6 and the margin 6, which leaves 3
    // points clear.
    const double margin = outline * 2;
    const QSize size(qCeil(width + 2 * margin), qCeil(metrics.lineSpacing() * lines.size() + 2 * margin));

    QPainterPath path;
    double y = margin + metrics.ascent();
    for (const QString &line : lines) {
        const double free = width - metrics.horizontalAdvance(line);
        const double x = margin + (alignment & Qt::AlignHCenter ? free / 2 : alignment & Qt::AlignRight ? free : 0);
        path.addText(QPointF(x, y), font, line);
        y += metrics.lineSpacing();
    }
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Stroked before the fill, so that the white covers the inner half of the pen.
    painter.strokePath(path, QPen(QColor(0, 0, 0, 200), outline * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(path, Qt::white);
    return image;
}
