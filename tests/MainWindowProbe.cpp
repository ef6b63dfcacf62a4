// Shows the main window alone on the display it is given and prints the X
// window id of its frame, for the tests that look at it with the X tools
// (placement, size, window state). "--on-top" keeps it above other windows;
// "--menus" gives it the controller and its menu bar first, as the program
// does.
//
// "--screen-modes CLIP": the controller opens the clip, and takes commands
// on standard input, one a line: "full" and "desktop" begin full screen and
// the desktop background, "end" ends the mode that is on. After the clip
// has opened and after each command it prints the X window id of the
// window that holds the movie view and the view's place in it
// ("0x2a00007 8 113 750 420").
//
// "--drops CLIP": the controller opens the clip and prints the X window id
// of the main window and the centre of the movie view in it ("0x2a00007
// 383 278"); the command "state" on standard input prints what drops change:
// the full playlist's files, the open movie and its subtitle files
// ("playlist /a.avi,/b.avi movie /a.avi subtitles /a.srt").
//
// "--messages CLIP": the controller opens the clip; every message the movie
// view shows is printed as it comes ("message a.avi (FFmpeg)"). The command
// "time" prints the movie's time and rate ("time 1.52 rate 1"), "play" is
// the Space key's play or pause, "shows" prints whether the movie view shows
// the pictures it takes ("shows 1").
#include "AppController.h"
#include "MainWindow.h"
#include "Movie/ZMovie.h"
#include "Platform/SystemLog.h"
#include "Playlist/Playlist.h"
#include "Playlist/PlaylistItem.h"
#include "Subtitle/ZSubtitle.h"
#include "View/ZMovieView.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

void printMovieViewPlace(const ZMovieView &view)
{
    const QRect place = view.geometry();
    std::printf("0x%llx %d %d %d %d\n", static_cast<unsigned long long>(view.window()->winId()), place.x(),
                place.y(), place.width(), place.height());
    std::fflush(stdout);
}

void printMovieViewCentre(const ZMovieView &view)
{
    const QPoint centre = view.mapTo(view.window(), view.rect().center());
    std::printf("0x%llx %d %d\n", static_cast<unsigned long long>(view.window()->winId()), centre.x(), centre.y());
    std::fflush(stdout);
}

void printDropState(AppController &controller)
{
    QStringList movies, subtitles;
    for (int i = 0; i < controller.playlist().count(); ++i)
        movies << controller.playlist().itemAtIndex(i)->movieURL().toLocalFile();
    for (const ZSubtitlePtr &track : controller.subtitles().value_or(ZSubtitleList()))
        subtitles << track->url().toLocalFile();
    const QString movie = controller.movie() ? controller.movie()->url().toLocalFile() : QString();
    std::printf("playlist %s movie %s subtitles %s\n", qPrintable(movies.join(u',')), qPrintable(movie),
                qPrintable(subtitles.join(u',')));
    std::fflush(stdout);
}

// The controller with the clip open, running the commands read from
// standard input one a line; the end of the input quits.
int runWithClip(QApplication &app, const QString &clip, const std::function<void(MainWindow &, AppController &)> &opened,
                const std::function<void(MainWindow &, AppController &, const QString &)> &command)
{
    AppController::initialize();
    MainWindow window;
    AppController controller;
    controller.setMainWindow(&window);
    controller.awakeFromNib();
    window.show();
    if (!controller.openFiles({clip}, Playlist::InsertFileAlone) || !controller.openCurrentPlaylistItem())
        return 1;
    opened(window, controller);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        char line[64] = {};
        const ssize_t size = read(STDIN_FILENO, line, sizeof line - 1);
        if (size <= 0) {
            app.quit();
            return;
        }
        for (const QString &each : QString::fromLatin1(line, int(size)).split(u'\n', Qt::SkipEmptyParts))
            command(window, controller, each.trimmed());
    });
    return app.exec();
}

int runScreenModes(QApplication &app, const QString &clip)
{
    auto printPlace = [](MainWindow &window, AppController &) { printMovieViewPlace(*window.movieView()); };
    return runWithClip(app, clip, printPlace, [&](MainWindow &window, AppController &controller, const QString &command) {
        if (command == QLatin1String("full"))
            controller.beginFullScreen();
        else if (command == QLatin1String("desktop"))
            controller.beginDesktopBackground();
        else if (controller.isFullScreen())
            controller.endFullScreen();
        else
            controller.endDesktopBackground();
        printPlace(window, controller);
    });
}

int runDrops(QApplication &app, const QString &clip)
{
    return runWithClip(
        app, clip, [](MainWindow &window, AppController &) { printMovieViewCentre(*window.movieView()); },
        [](MainWindow &, AppController &controller, const QString &command) {
            if (command == QLatin1String("state"))
                printDropState(controller);
        });
}

int runMessages(QApplication &app, const QString &clip)
{
    setLogSink([](const QString &line) {
        static const QString prefix = QStringLiteral("setAttributedMessage: ");
        if (line.startsWith(prefix)) {
            std::printf("message %s\n", qPrintable(line.mid(prefix.size())));
            std::fflush(stdout);
        }
    });
    return runWithClip(
        app, clip, [](MainWindow &, AppController &) {},
        [](MainWindow &window, AppController &controller, const QString &command) {
            if (command == QLatin1String("play")) {
                controller.playAction();
            } else if (command == QLatin1String("shows")) {
                std::printf("shows %d\n", int(window.movieView()->showsPictures()));
                std::fflush(stdout);
            } else if (command == QLatin1String("time") && controller.movie()) {
                std::printf("time %.2f rate %g\n", double(controller.movie()->currentTime()),
                            double(controller.movie()->rate()));
                std::fflush(stdout);
            }
        });
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--screen-modes")); at >= 0 && at + 1 < arguments.size())
        return runScreenModes(app, arguments.at(at + 1));
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--drops")); at >= 0 && at + 1 < arguments.size())
        return runDrops(app, arguments.at(at + 1));
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--messages")); at >= 0 && at + 1 < arguments.size())
        return runMessages(app, arguments.at(at + 1));
    MainWindow window;
    if (arguments.contains(QStringLiteral("--on-top")))
        window.setAlwaysOnTop(true);
    std::unique_ptr<AppController> controller;
    if (arguments.contains(QStringLiteral("--menus"))) {
        AppController::initialize();
        controller = std::make_unique<AppController>();
        controller->setMainWindow(&window);
    }
    window.show();
    std::printf("0x%llx\n", static_cast<unsigned long long>(window.winId()));
    std::fflush(stdout);
    return app.exec();
}
