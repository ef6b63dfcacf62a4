// Draws SVG images at their own size, as the program would draw them, into
// files of their pixels that the program's resources hold (see
// Class/Platform/RenderedImage.h): the launch shows its buttons without
// parsing and drawing a hundred SVG files.
//
//   render_images OUTPUT_FOLDER FILE.svg...
//
// Each FILE.svg is written as OUTPUT_FOLDER/FILE (the name without its
// extension). Runs without a display (the offscreen platform).
#include "Platform/RenderedImage.h"
#include "Platform/SvgImage.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        std::fprintf(stderr, "usage: render_images OUTPUT_FOLDER FILE.svg...\n");
        return 2;
    }
    const QDir output(arguments[1]);
    if (!output.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "render_images: cannot make %s\n", qPrintable(arguments[1]));
        return 1;
    }
    for (const QString &path : arguments.mid(2)) {
        const QImage image = renderSvgImage(path);
        if (image.isNull()) {
            std::fprintf(stderr, "render_images: %s is no SVG image\n", qPrintable(path));
            return 1;
        }
        QSaveFile file(output.filePath(QFileInfo(path).completeBaseName()));
        if (!file.open(QIODevice::WriteOnly) || file.write(encodeRenderedImage(image)) < 0 || !file.commit()) {
            std::fprintf(stderr, "render_images: cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
