#pragma once
// An SVG file drawn into an image, the one way the program and the build's
// image renderer (tools/render_images) draw them, so that an image rendered
// at build time is the one the program would draw. Qt's SVG library is
// linked by the build's renderer and by a module of the program
// (libzelvik_svg.so), which draws the sizes the build did not.
#include <QImage>
#include <QSize>
#include <QString>

// The drawing at the given size, or at the SVG's own size when none is
// given; a null image when the file is no SVG.
QImage renderSvgImage(const QString &path, const QSize &size = QSize());

// The module's entry point: renderSvgImage into *image.
extern "C" void zelvik_render_svg_image(const QString *path, const QSize *size, QImage *image);
