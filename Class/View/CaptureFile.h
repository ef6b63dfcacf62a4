#pragma once
// The files of the movie view's captures: the format codes of the
// "CaptureFormat" setting with their extensions, the encoding of a capture,
// the numbered name of a new capture file, the size of a dragged capture's
// thumbnail and what a drag in the view does under the modifier keys.
#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

namespace CaptureFile {

enum Format { TIFF = 0, JPEG = 1, PNG = 2, BMP = 3, GIF = 4 };

// Where saved captures go: the desktop folder (XDG_DESKTOP_DIR of the
// user's folders, else ~/Desktop).
QString captureFolder();

// "jpeg", "png", "bmp", "gif"; "tiff" for 0 and any unknown code.
QString fileExtensionForCaptureFormat(int format);

// The capture encoded in the format of the code (TIFF for unknown codes);
// none when the encoder fails.
std::optional<QByteArray> dataWithImage(const QImage &image, int format);

// The first "<directory>/<base> <n>.<extension>", n = 1, 2, …, naming no
// existing file; a leading "~" of the directory is the home folder.
QString capturePathAtDirectory(const QString &directory, const QString &base, const QString &extension);

// The size scaled so that its longer side is 192 points.
QSizeF thumbnailSizeForImageSize(const QSizeF &size);

// What a drag in the view does: 0 nothing, 1 move the window, 2 drag out a
// capture. Control moves the window, else Alt drags out a capture, else
// the setting holds.
enum DragAction { DragNothing = 0, DragMovesWindow = 1, DragOutCapture = 2 };
int viewDragActionWithModifierFlags(Qt::KeyboardModifiers modifiers, int setting);

}
