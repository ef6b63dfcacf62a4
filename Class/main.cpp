// Zelvik: the application object, the controller and its main window.
#include "AppController.h"
#include "MainWindow.h"
#include "Platform/Localization.h"
#include "Platform/TerminationSignals.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    installPlayerTranslation();
    quitOnTerminationSignals();
    AppController::initialize();
    MainWindow mainWindow;
    AppController controller;
    controller.setMainWindow(&mainWindow);
    controller.launch(app, app.arguments().mid(1));
    return app.exec();
}
