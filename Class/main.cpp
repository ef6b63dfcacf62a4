// Zelvik: the application object, the controller and its main window.
#include "AppController.h"
#include "CommandLine.h"
#include "Interface/ApplicationStyle.h"
#include "MainWindow.h"
#include "Platform/FileSystemName.h"
#include "Platform/FontConfigLoader.h"
#include "Platform/Localization.h"
#include "Platform/TerminationSignals.h"

#include <QApplication>
#include <QTimer>

#include <malloc.h>

namespace {

// glibc gives each thread that allocates an arena of its own, up to eight a
// processor; a playing movie runs thirty threads (decoders, readers, the
// software GL's workers, GStreamer's), and the memory freed into each arena
// stays there. Two arenas hold the same pictures and packets in less memory
// (14 MB less while a 1080p movie plays through GStreamer).
constexpr int MallocArenas = 2;

}

int main(int argc, char **argv)
{
    mallopt(M_ARENA_MAX, MallocArenas);
    FontConfigLoader fontConfig;
    const QStringList files = [&] {
        QCoreApplication commandLine(argc, argv);
        installPlayerTranslation();
        // argc and argv as the application object left them (without the
        // options it took for itself).
        return filesFromCommandLine(FileSystemName::arguments(argc, argv));
    }();
    QApplication app(argc, argv);
    installPlayerTranslation();
    setApplicationIdentity(app);
    app.setStyle(new ApplicationStyle);
    quitOnTerminationSignals();
    // The defaults name a font, and the window's first texts follow.
    fontConfig.wait();
    AppController::initialize();
    MainWindow mainWindow;
    AppController controller;
    controller.setMainWindow(&mainWindow);
    // The launch runs in the event loop, so that a termination signal ends
    // it too (an alert of a file that does not open, say).
    QTimer::singleShot(0, &controller, [&] { controller.launch(app, files); });
    return app.exec();
}
