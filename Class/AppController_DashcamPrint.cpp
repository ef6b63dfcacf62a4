// The dashcam toolbar's print button: the current picture, fitted to the
// page, printed at once with the shared print settings.
#include "AppController.h"

#include "Platform/PicturePrinter.h"
#include "Platform/SystemLog.h"
#include "View/MoviePictureControls.h"

PicturePrinter *AppController::sharedPrinter()
{
    if (!mSharedPrinter)
        mSharedPrinter = loadPicturePrinter();
    return mSharedPrinter.get();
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
    PicturePrinter *printer = sharedPrinter();
    if (!printer || !printer->print(image))
        zLog("The picture could not be printed: the printer did not start.");
}
