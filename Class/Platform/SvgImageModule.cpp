// The SVG module (libzelvik_svg.so): SVG images drawn at sizes the build
// did not draw.
#include "Platform/SvgImage.h"

void zelvik_render_svg_image(const QString *path, const QSize *size, QImage *image)
{
    *image = renderSvgImage(*path, *size);
}
