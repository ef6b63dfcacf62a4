// The application controller's preferences command: the window is made on
// first use and kept for the rest of the run.
#include "AppController.h"

#include "MainWindow.h"
#include "Platform/Localization.h"
#include "PreferenceController.h"
#include "ZelvikApp.h"

#include <QMenu>
#include <QMenuBar>

void AppController::preferencePanelAction()
{
    if (!_preferenceController) {
        _preferenceController = std::make_shared<PreferenceController>(this, _mainWindow);
        // First shown over the middle of the main window.
        if (_mainWindow)
            _preferenceController->move(_mainWindow->geometry().center() -
                                        QPoint(_preferenceController->width() / 2, _preferenceController->height() / 2));
    }
    _preferenceController->setAlwaysOnTop(_alwaysOnTopEnabled);
    _preferenceController->show();
    _preferenceController->raise();
    _preferenceController->activateWindow();
}

void AppController::buildPreferencesMenuItems(QMenuBar *menuBar)
{
    QMenu *menu = menuBar->addMenu(ZApp::localizedAppName());
    QAction *preferences = menu->addAction(ZLocalized("Preferences..."), this, &AppController::preferencePanelAction);
    preferences->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    preferences->setMenuRole(QAction::PreferencesRole);
    menu->addAction(ZLocalized("Check for Updates..."), this, [this] { checkForUpdates(true); });
}
