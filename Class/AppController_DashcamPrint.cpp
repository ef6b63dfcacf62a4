// The dashcam toolbar's print button: the current picture, fitted to the
// page, printed at once with the shared print settings.
#include "AppController.h"

#include "Platform/SystemLog.h"
#include "View/MoviePictureControls.h"

#include <QPainter>
#include <QPrinter>

namespace {

// The image scaled to fill the page while keeping its proportions, centred.
QRectF fittedOnPage(const QSizeF &image, const QRectF &page)
{
    const QSizeF fitted = image.scaled(page.size(), Qt::KeepAspectRatio);
    return QRectF(page.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
}

}

QPrinter &AppController::sharedPrinter()
{
    if (!mSharedPrinter)
        mSharedPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *mSharedPrinter;
}

void AppController::touchBtnPrint(int tag)
{
    zLog("touchBtnPrint..");
    if (!_movie) {
        showNoMovieAlert();
        return;
    }
    MoviePictureControls *controls = pictureControls();
    const QImage image = controls ? controls->getCurrentImage(tag != 0) : QImage();
    if (image.isNull())
        return;
    QPrinter &printer = sharedPrinter();
    QPainter painter;
    if (!painter.begin(&printer)) {
        zLog("The picture could not be printed: the printer did not start.");
        return;
    }
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(fittedOnPage(image.size(), page.translated(-page.topLeft())), image);
    painter.end();
}
