// Zelvik: the application object, the controller and its main window.
#include "AppController.h"
#include "CommandLine.h"
#include "MainWindow.h"
#include "Platform/Localization.h"
#include "Platform/TerminationSignals.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char **argv)
{
    const QStringList files = [&] {
        QCoreApplication commandLine(argc, argv);
        installPlayerTranslation();
        return filesFromCommandLine(commandLine);
    }();
    QApplication app(argc, argv);
    installPlayerTranslation();
    setApplicationIdentity(app);
    quitOnTerminationSignals();
    AppController::initialize();
    MainWindow mainWindow;
    AppController controller;
    controller.setMainWindow(&mainWindow);
    // The launch runs in the event loop, so that a termination signal ends
    // it too (an alert of a file that does not open, say).
    QTimer::singleShot(0, &controller, [&] { controller.launch(app, files); });
    return app.exec();
}
