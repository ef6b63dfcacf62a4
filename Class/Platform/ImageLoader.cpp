#include "Platform/ImageLoader.h"

#include "Platform/ModuleLoader.h"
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

// Drawn by the SVG module, loaded the first time a size is asked for that
// the build did not draw; null when it cannot be loaded.
QImage svgImage(const QString &path, const QSize &size)
{
    static const auto render = reinterpret_cast<decltype(&zelvik_render_svg_image)>(
        moduleFunction("libzelvik_svg.so", "zelvik_render_svg_image"));
    QImage image;
    if (render)
        render(&path, &size, &image);
    return image;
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
        return svgImage(path + ".svg", size);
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
