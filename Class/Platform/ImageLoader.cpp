#include "Platform/ImageLoader.h"

#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>

namespace {

const QString kFolder = QStringLiteral(":/Images/");
const QStringList kExtensions = {QStringLiteral("svg"), QStringLiteral("png")};

QImage renderSvg(const QString &path)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QImage image(renderer.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

QImage loadFile(const QString &path)
{
    if (!QFile::exists(path))
        return {};
    return QFileInfo(path).suffix() == QLatin1String("svg") ? renderSvg(path) : QImage(path);
}

QImage findImage(const QString &name)
{
    if (kExtensions.contains(QFileInfo(name).suffix())) {
        const QImage image = loadFile(kFolder + name);
        if (!image.isNull())
            return image;
    }
    for (const QString &extension : kExtensions) {
        const QImage image = loadFile(kFolder + name + QLatin1Char('.') + extension);
        if (!image.isNull())
            return image;
    }
    return {};
}

}

QImage loadNamedImage(const QString &name)
{
    return findImage(name);
}
