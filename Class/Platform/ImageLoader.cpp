#include "Platform/ImageLoader.h"

#include "Platform/RenderedImage.h"
#include "Platform/SvgImage.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmapCache>
#include <QResource>
#include <algorithm>

namespace {

const QString kImageFolder = QStringLiteral(":/Images/");
// The SVG images drawn at their own size at build time, by the same name.
const QString kRenderedFolder = QStringLiteral(":/RenderedImages/");
const char *const kRasterExtensions[] = {"png", "jpg", "tiff", "bmp", "gif"};

QString baseName(const QString &name)
{
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix == "svg" || std::find(std::begin(kRasterExtensions), std::end(kRasterExtensions), suffix)
                               != std::end(kRasterExtensions))
        return name.left(name.size() - suffix.size() - 1);
    return name;
}

QImage renderedImage(const QString &name)
{
    const QResource resource(kRenderedFolder + name);
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression)
        return {};
    return decodeRenderedImage(resource.data(), resource.size());
}

}

QImage loadNamedImage(const QString &name, const QSize &size)
{
    const QString base = baseName(name);
    const QString path = kImageFolder + base;
    if (QFile::exists(path + ".svg")) {
        // The build drew the SVG at its own size; other sizes are drawn now.
        const QImage rendered = renderedImage(base);
        if (!rendered.isNull() && (!size.isValid() || size == rendered.size()))
            return rendered;
        return renderSvgImage(path + ".svg", size);
    }
    for (const char *extension : kRasterExtensions) {
        const QString file = path + '.' + extension;
        if (QFile::exists(file)) {
            QImage image(file);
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
