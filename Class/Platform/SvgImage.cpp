/*
 * Draws an SVG file over the whole of a transparent image.
 */
#include "Platform/SvgImage.h"

#include <QPainter>
#include <QSvgRenderer>

QImage renderSvgImage(const QString &path, const QSize &size)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QImage image(size.isValid() ? size : renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the drawing may leave some uncovered.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}
