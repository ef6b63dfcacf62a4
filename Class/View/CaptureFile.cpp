/*
 * Turns a captured image into bytes of a chosen format and finds a free numbered path for it,
 * along with small rules for thumbnails and drags. The functions keep no state between calls.
 * Extension and encoder both follow from the same format code, so a file's name and content agree
 * when both are given the same one.
 */
#include "CaptureFile.h"

#include "Platform/FileSystemName.h"
#include "Platform/GifWriter.h"
#include "Platform/FolderPath.h"

#include <QBuffer>
#include <QDir>
#include <QImageWriter>
#include <QStandardPaths>

namespace CaptureFile {

QString captureFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

QString fileExtensionForCaptureFormat(int format)
{
    switch (format) {
    case JPEG: return QStringLiteral("jpeg");
    case PNG: return QStringLiteral("png");
    case BMP: return QStringLiteral("bmp");
    case GIF: return QStringLiteral("gif");
    default: return QStringLiteral("tiff");
    }
}

std::optional<QByteArray> dataWithImage(const QImage &image, int format)
{
    if (image.isNull())
        return std::nullopt;
    // Qt's image writer cannot write GIF, so this format has its own encoder.
    if (format == GIF)
        return GifWriter::encode(image);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The extension doubles as the writer's format name, so changing one in the switch also
    // changes the encoder chosen.
    QImageWriter writer(&buffer, fileExtensionForCaptureFormat(format).toLatin1());
    // A capture has no transparency: JPEG and BMP keep no alpha anyway, and
    // the others are made without an alpha channel to match.
    if (!writer.write(image.convertToFormat(QImage::Format_RGB888)))
        return std::nullopt;
    return bytes;
}

QString capturePathAtDirectory(const QString &directory, const QString &base, const QString &extension)
{
    QString folder = directory;
    // Only the user's own home is expanded: "~/Shots" keeps "/Shots" after the home path, while
    // "~name" stays as it is.
    if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/")))
        folder = QDir::homePath() + folder.mid(1);
    const QString stem = pathInFolder(folder, base);
    // Gaps are filled: with 1 and 3 present, 2 is returned.
    for (int n = 1;; ++n) {
        // Concatenated: the movie's name may hold "%1" and the like.
        const QString path = stem + u' ' + QString::number(n) + u'.' + extension;
        if (!FileSystemName::entryExists(path))
            return path;
    }
}

QSizeF thumbnailSizeForImageSize(const QSizeF &size)
{
    const double w = size.width(), h = size.height();
    // Written as a negation so that NaN also lands here, and no division by zero follows.
    if (!(w > 0 && h > 0))
        return QSizeF(192, 192);
    if (w < h)
        return QSizeF(w * 192 / h, 192);
    // 1920 × 1080 gives 192 × 108.
    return QSizeF(192, h * 192 / w);
}

int viewDragActionWithModifierFlags(Qt::KeyboardModifiers modifiers, int setting)
{
    // Tested first, so Control wins when Alt is held too.
    if (modifiers & Qt::ControlModifier)
        return DragMovesWindow;
    if (modifiers & Qt::AltModifier)
        return DragOutCapture;
    return setting;
}

}
