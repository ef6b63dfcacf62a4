// The movie view's captures: the picture or the whole view read back from
// what the view shows, saved as a numbered file, copied to the clipboard,
// handed to printing and dragged out as a file.
#include "ZMovieView.h"

#include "CaptureFile.h"
#include "Movie/ZMovie.h"
#include "Platform/FileSystemName.h"
#include "Platform/SafeFileWrite.h"
#include "Platform/SystemLog.h"
#include "Shared/AlertPanel.h"
#include "Shared/ZelvikApp.h"
#include "Shared/ZelvikFunctions.h"
#include "ZMovieViewLayer.h"
#include "ZMovieViewSurface.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPainter>

#include <cmath>

namespace {

// The results of a save, fixed texts not taken from the string tables.
const char *const captureSucceededText = "영상을 성공적으로 캡쳐했습니다.";
const char *const captureFailedText = "영상 캡쳐에 실패했습니다.";
const char *const captureAlertButton = "확인";

QPixmap dragThumbnail(const QImage &capture)
{
    const QSizeF size = CaptureFile::thumbnailSizeForImageSize(QSizeF(capture.size()));
    QPixmap thumbnail(size.toSize());
    thumbnail.fill(Qt::transparent);
    QPainter painter(&thumbnail);
    painter.setOpacity(0.5);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), capture);
    return thumbnail;
}

}

QRectF ZMovieView::rectForCapture(bool alternative) const
{
    if (_includeLetterBoxOnCapture != alternative)
        return QRectF(QPointF(0, 0), _rootLayer->bounds());
    return _movieRect;
}

QImage ZMovieView::captureRect(const QRectF &rect)
{
    const int width = int(rect.width()), height = int(rect.height());
    if (!_surface->isValid() || width <= 0 || height <= 0)
        return QImage();
    const qreal ratio = _surface->devicePixelRatio();
    // From the first pixel whose centre the rectangle holds: a picture at
    // x = 1.67 leaves pixel 1 (centre 1.5) black. The whole width and
    // height that follow lie inside it.
    const int x = int(std::ceil(rect.x() * ratio - 0.5)), y = int(std::ceil(rect.y() * ratio - 0.5));
    const int pixelWidth = int(width * ratio), pixelHeight = int(height * ratio);
    // One row stride for the buffer and the read: 4 bytes for each pixel of
    // the whole width, which keeps every row 4-byte aligned.
    QImage image(pixelWidth, pixelHeight, QImage::Format_RGBA8888);
    waitForContext();
    _surface->makeCurrent();
    paintLayers(true);
    QOpenGLFunctions *gl = _surface->context()->functions();
    gl->glPixelStorei(GL_PACK_ALIGNMENT, 4);
    gl->glReadPixels(x, y, pixelWidth, pixelHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
    _surface->doneCurrent();
    // The rows come from the bottom up; the view is opaque.
    image.mirror(false, true);
    image.reinterpretAsFormat(QImage::Format_RGBX8888);
    return image;
}

QImage ZMovieView::getCurrentImage(bool alternative)
{
    updateMovieRect(false);
    return captureRect(rectForCapture(alternative));
}

QString ZMovieView::captureBaseName() const
{
    if (!_movie)
        return ZApp::localizedAppName();
    return QFileInfo(_movie->url().path()).completeBaseName();
}

std::optional<QString> ZMovieView::writeCurrentImage(bool alternative, const QString &folder, QString *failure)
{
    return writeCapture(getCurrentImage(alternative), folder, failure);
}

std::optional<QString> ZMovieView::writeCapture(const QImage &capture, const QString &folder, QString *failure)
{
    const auto fail = [failure](const QString &reason) -> std::optional<QString> {
        zLogLine("[ZMovieView] capture not written: " + reason);
        if (failure)
            *failure = reason;
        return std::nullopt;
    };
    const QString extension = CaptureFile::fileExtensionForCaptureFormat(_captureFormat);
    if (capture.isNull())
        return fail(QStringLiteral("no picture to capture"));
    const std::optional<QByteArray> data = CaptureFile::dataWithImage(capture, _captureFormat);
    if (!data)
        return fail(QStringLiteral("the picture cannot be encoded as %1").arg(extension));
    const QString path = CaptureFile::capturePathAtDirectory(folder, captureBaseName(), extension);
    // Leftovers of a capture killed before its rename go first.
    SafeFileWrite::removeStaleTemporaryFiles(path);
    if (const std::optional<QString> written = SafeFileWrite::replaceFileContents(path, *data))
        return fail(*written);
    return path;
}

void ZMovieView::saveCurrentImage(bool alternative)
{
    // The capture folder is made when it is missing; a failure gives its
    // reason on the alert's second line.
    const QString folder = CaptureFile::captureFolder();
    std::optional<QString> failure = FileSystemName::makeFolder(folder);
    if (failure) {
        zLogLine("[ZMovieView] capture not written: " + *failure);
    } else {
        QString reason;
        if (!writeCurrentImage(alternative, folder, &reason))
            failure = reason;
    }
    runAlertPanel(this, QString::fromUtf8(failure ? captureFailedText : captureSucceededText), failure.value_or(QString()),
                  QString::fromUtf8(captureAlertButton));
}

void ZMovieView::removeStaleCaptureFiles()
{
    // Off the window's thread: the folder may be large, or on the network.
    _captureFolderSweep.start(
        [] {
            const QString folder = CaptureFile::captureFolder();
            SafeFileWrite::removeStaleTemporaryFilesAmong(folder,
                                                           FileSystemName::entryNames(folder).value_or(QStringList()));
        },
        nullptr);
}

void ZMovieView::copyCurrentImage(bool alternative)
{
    const QImage capture = getCurrentImage(alternative);
    const std::optional<QByteArray> tiff = CaptureFile::dataWithImage(capture, CaptureFile::TIFF);
    if (!tiff)
        return;
    auto *data = new QMimeData;
    data->setData(QStringLiteral("image/tiff"), *tiff);
    QApplication::clipboard()->setMimeData(data);
}

void ZMovieView::dragOutCapture(bool alternative)
{
    // The file goes to a folder of the view's own and is offered to the
    // drop as a file; a drag that ends without a drop leaves none behind.
    if (!_dragFolder)
        _dragFolder.emplace();
    const QImage capture = getCurrentImage(alternative);
    const std::optional<QString> path = writeCapture(capture, _dragFolder->path(), nullptr);
    if (!path)
        return;
    auto *data = new QMimeData;
    // The URI carries the name's bytes, which a URL made by Qt would not.
    data->setData(QString::fromLatin1(ZURIListDragType), FileSystemName::fileURI(*path) + "\r\n");
    data->setImageData(capture);
    QDrag drag(this);
    drag.setMimeData(data);
    const QPixmap thumbnail = dragThumbnail(capture);
    drag.setPixmap(thumbnail);
    drag.setHotSpot(QPoint(thumbnail.width() / 2, thumbnail.height() / 2));
    if (drag.exec(Qt::CopyAction) == Qt::IgnoreAction)
        FileSystemName::removeFile(*path);
}
