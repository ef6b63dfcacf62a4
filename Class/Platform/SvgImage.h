#pragma once
// An SVG file drawn into an image, the one way the program and the build's
// image renderer (tools/render_images) draw them, so that an image rendered
// at build time is the one the program would draw.
#include <QImage>
#include <QSize>
#include <QString>

// The drawing at the given size, or at the SVG's own size when none is
// given; a null image when the file is no SVG.
QImage renderSvgImage(const QString &path, const QSize &size = QSize());
