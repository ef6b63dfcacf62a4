#pragma once
// Images that controls load by name from the resources (":/Images/"). A name
// is exact and case-sensitive and may be given with or without its extension
// ("number_0" and "number_0.png" find the same image). SVG sources come
// drawn at their own size by the build (":/RenderedImages/"); another size
// asked for is drawn when loaded.
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>

// The image, or a null image when the resources hold none of that name.
QImage loadNamedImage(const QString &name, const QSize &size = QSize());

// The same as a pixmap, kept in QPixmapCache so that repeated loads are cheap.
QPixmap loadNamedPixmap(const QString &name, const QSize &size = QSize());
