// Shows the main window alone on the display it is given and prints the X
// window id of its frame, for the tests that look at it with the X tools
// (placement, size, window state). "--on-top" keeps it above other windows.
//
// "--screen-modes CLIP": the controller opens the clip, and takes commands
// on standard input, one a line: "full" and "desktop" begin full screen and
// the desktop background, "end" ends the mode that is on. After the clip
// has opened and after each command it prints the X window id of the
// window that holds the movie view and the view's place in it
// ("0x2a00007 8 48 750 422").
#include "AppController.h"
#include "MainWindow.h"
#include "Playlist/Playlist.h"
#include "ZMovieView.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace {

void printMovieViewPlace(const ZMovieView &view)
{
    const QRect place = view.geometry();
    std::printf("0x%llx %d %d %d %d\n", static_cast<unsigned long long>(view.window()->winId()), place.x(),
                place.y(), place.width(), place.height());
    std::fflush(stdout);
}

int runScreenModes(QApplication &app, const QString &clip)
{
    AppController::initialize();
    MainWindow window;
    AppController controller;
    controller.setMainWindow(&window);
    controller.awakeFromNib();
    window.show();
    if (!controller.openFiles({clip}, Playlist::InsertFileAlone) || !controller.openCurrentPlaylistItem())
        return 1;
    printMovieViewPlace(*window.movieView());
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64] = {};
        const ssize_t size = read(STDIN_FILENO, line, sizeof line - 1);
        if (size <= 0) {
            app.quit();
            return;
        }
        const QString command = QString::fromLatin1(line, int(size)).trimmed();
        if (command == QLatin1String("full"))
            controller.beginFullScreen();
        else if (command == QLatin1String("desktop"))
            controller.beginDesktopBackground();
        else if (controller.isFullScreen())
            controller.endFullScreen();
        else
            controller.endDesktopBackground();
        printMovieViewPlace(*window.movieView());
    });
    return app.exec();
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--screen-modes")); at >= 0 && at + 1 < arguments.size())
        return runScreenModes(app, arguments.at(at + 1));
    MainWindow window;
    if (arguments.contains(QStringLiteral("--on-top")))
        window.setAlwaysOnTop(true);
    window.show();
    std::printf("0x%llx\n", static_cast<unsigned long long>(window.winId()));
    std::fflush(stdout);
    return app.exec();
}
