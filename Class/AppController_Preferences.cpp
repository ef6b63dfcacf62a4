// The application controller's preferences command: the window is made on
// first use and kept for the rest of the run.
#include "AppController.h"

#include "MainWindow.h"
#include "Platform/Localization.h"
#include "PreferenceController.h"
#include "Shared/ZelvikApp.h"


void AppController::preferencePanelAction()
{
    if (!_preferenceController) {
        _preferenceController = std::make_shared<PreferenceController>(this, _mainWindow);
        // First shown where it was last left, else over the middle of the
        // main window.
        if (!_preferenceController->restoreSavedFrame() && _mainWindow)
            _preferenceController->move(_mainWindow->geometry().center() -
                                        QPoint(_preferenceController->width() / 2, _preferenceController->height() / 2));
    }
    fadeOutPlayPanel();
    _preferenceController->setAlwaysOnTop(_alwaysOnTopEnabled);
    _preferenceController->show();
    _preferenceController->raise();
    _preferenceController->activateWindow();
}
