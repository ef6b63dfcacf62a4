#include "Platform/ImageLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <algorithm>

namespace {

const QString kImageFolder = QStringLiteral(":/Images/");
const char *const kRasterExtensions[] = {"png", "jpg", "tiff", "bmp", "gif"};

QString baseName(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == "svg" || std::find(std::begin(kRasterExtensions), std::end(kRasterExtensions), suffix)
                               != std::end(kRasterExtensions))
        return name.left(name.size() - suffix.size() - 1);
    return name;
}

QImage renderSvg(const QString &path, const QSize &size)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QImage image(size.isValid() ? size : renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

}

QImage loadNamedImage(const QString &name, const QSize &size)
{
    const QString base = kImageFolder + baseName(name);
    if (QFile::exists(base + ".svg"))
        return renderSvg(base + ".svg", size);
    for (const char *extension : kRasterExtensions) {
        const QString path = base + '.' + extension;
        if (QFile::exists(path)) {
            QImage image(path);
            return size.isValid() ? image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : image;
        }
    }
    return {};
}

QPixmap loadNamedPixmap(const QString &name, const QSize &size)
{
    const QString key = QStringLiteral("zelvik:%1:%2x%3").arg(baseName(name)).arg(size.width()).arg(size.height());
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap::fromImage(loadNamedImage(name, size));
        if (!pixmap.isNull())
            QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}
