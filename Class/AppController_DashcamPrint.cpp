// The dashcam toolbar's print button: the current picture, fitted to the
// page, printed at once with the shared print settings.
#include "AppController.h"

#include "Dashcam/DashcamAlert.h"
#include "MainWindow.h"
#include "Platform/Localization.h"
#include "Platform/PicturePrinter.h"
#include "Platform/SystemLog.h"
#include "View/MoviePictureControls.h"

// Fetches the current picture and hands it to a printer object that is loaded at first use and
// then kept. A missing movie or a failed print brings up an alert, while a missing picture ends
// the action silently.
PicturePrinter *AppController::sharedPrinter()
{
    // A failed load leaves the pointer null, so the next call tries again.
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
    // Missing controls and a failed grab both end as a null image, so one test below covers them.
    const QImage image = controls ? controls->getCurrentImage(tag != 0) : QImage();
    if (image.isNull())
        return;
    PicturePrinter *printer = sharedPrinter();
    QString reason;
    if (!printer) {
        reason = ZLocalized("The printing part of the program cannot be loaded.");
    } else if (const std::optional<PicturePrinter::Failure> failure = printer->print(image)) {
        reason = ZLocalized(*failure == PicturePrinter::Failure::NoPrinter ? "No printer is set up."
                                                                           : "The printer did not start.");
    } else {
        // Reached only when print returned no failure.
        return;
    }
    zLogLine("The picture could not be printed: " + reason);
    showDashcamAlertSheet(_mainWindow, ZLocalized("The picture could not be printed."), {}, reason);
}
