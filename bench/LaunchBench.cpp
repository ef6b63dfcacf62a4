// Launches the program and, in pairs with it, a minimal Qt Widgets program
// of ours that maps one empty window (empty_window, the floor of the
// toolkit), each with fresh settings on the same X display, and times each
// from the start of the process to the map of its first window, watched on
// the X server. Prints the median wall time and processor time of each, the
// ratios, the least, median and greatest of each, and the peak memory and
// the shared libraries mapped at the map.
// Run it under xvfb-run; the first argument is the number of pairs (10),
// the next ones may name other programs to launch in place of the two (the
// program of another build, say).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <csignal>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

struct Launch {
    double seconds = -1;    // to the first map
    double processor = 0;   // the process's, to the map
    double peakMB = 0;      // its peak resident memory at the map
    double libraries = 0;   // the shared libraries mapped at the map
};

pid_t windowPid(Display *display, Window window)
{
    static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success && data && count == 1)
        pid = pid_t(*reinterpret_cast<unsigned long *>(data));
    if (data)
        XFree(data);
    return pid;
}

void readProcess(pid_t pid, Launch &launch)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            launch.processor = (fields[11].toDouble() + fields[12].toDouble()) / double(sysconf(_SC_CLK_TCK));
    }
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (maps.open(QIODevice::ReadOnly)) {
        QSet<QByteArray> libraries;
        for (const QByteArray &line : maps.readAll().split('\n')) {
            const QByteArray path = line.mid(line.indexOf('/'));
            if (line.contains('/') && path.contains(".so"))
                libraries.insert(path);
        }
        launch.libraries = double(libraries.size());
    }
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("VmHWM:"))
                launch.peakMB = line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
}

// Starts the program and waits for the map of a window of its process.
Launch launchOnce(Display *display, const QString &program, const QString &configFolder)
{
    Launch launch;
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> environment;
    for (char **variable = environ; *variable; ++variable) {
        if (!QByteArray(*variable).startsWith("ZELVIK_CONFIG_DIR="))
            environment.emplace_back(*variable);
    }
    environment.push_back("ZELVIK_CONFIG_DIR=" + QFile::encodeName(configFolder));
    std::vector<char *> envp;
    for (QByteArray &variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    char *argv[] = {const_cast<char *>(path.constData()), nullptr};

    XSync(display, True);  // drops the events of earlier launches
    QElapsedTimer clock;
    clock.start();
    pid_t pid;
    if (posix_spawn(&pid, path.constData(), nullptr, nullptr, argv, envp.data()) != 0)
        return launch;
    const int connection = ConnectionNumber(display);
    while (clock.elapsed() < 60000 && launch.seconds < 0) {
        while (XPending(display) && launch.seconds < 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && windowPid(display, event.xmap.window) == pid) {
                launch.seconds = double(clock.nsecsElapsed()) / 1e9;
                readProcess(pid, launch);
            }
        }
        pollfd wait{connection, POLLIN, 0};
        if (launch.seconds < 0)
            poll(&wait, 1, 1000);
    }
    kill(pid, SIGTERM);
    int status;
    waitpid(pid, &status, 0);
    return launch;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QByteArray spread(const std::vector<double> &values)
{
    const auto [least, most] = std::minmax_element(values.begin(), values.end());
    return QString::asprintf("%.3f/%.3f/%.3f", *least, median(values), *most).toLatin1();
}

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    const QString programs[] = {argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral(ZELVIK_PROGRAM),
                                argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral(EMPTY_WINDOW_PROGRAM)};
    std::vector<double> wall[2], processor[2], peak[2], libraries[2];
    for (int pair = 0; pair < pairs; ++pair) {
        for (int which = 0; which < 2; ++which) {
            QTemporaryDir settings;
            const Launch launch = launchOnce(display, programs[which], settings.path());
            if (launch.seconds < 0) {
                std::fprintf(stderr, "%s mapped no window\n", qPrintable(programs[which]));
                return 1;
            }
            wall[which].push_back(launch.seconds);
            processor[which].push_back(launch.processor);
            peak[which].push_back(launch.peakMB);
            libraries[which].push_back(launch.libraries);
        }
    }
    XCloseDisplay(display);
    const char *names[] = {"program", "peer"};
    std::printf("launch to the map of the first window, median of %d launches each, in pairs:\n", pairs);
    for (int which = 0; which < 2; ++which)
        std::printf("  %-7s %s\n          wall %.3f s, processor %.3f s, peak memory %.0f MB, %.0f libraries mapped\n"
                    "          min/median/max: wall %s s, processor %s s\n",
                    names[which], qPrintable(programs[which]), median(wall[which]), median(processor[which]),
                    median(peak[which]), median(libraries[which]), spread(wall[which]).constData(),
                    spread(processor[which]).constData());
    std::printf("program / peer: wall %.2f, processor %.2f\n", median(wall[0]) / median(wall[1]),
                median(processor[0]) / median(processor[1]));
    return 0;
}
