// Times opening card folders of 2,000 and of 10,000 recordings through the
// controller, from openFiles to the recording table filled, and in the same
// run `ls -1 | sort` and `find FOLDER -name '*.avi' | wc -l` of the same
// folder; prints wall and processor time (the whole process, and the
// window's thread alone) and the ratios. The recordings are empty files
// with the recorder's names: listing reads names only. Run it under
// xvfb-run, or with QT_QPA_PLATFORM=offscreen.
#include "AppController.h"
#include "DashcamArea.h"
#include "Dashcam/RecordingTableModel.h"
#include "Dashcam/RecordingTableView.h"
#include "MainWindow.h"
#include "Platform/SystemLog.h"
#include "Platform/UserDefaults.h"
#include "support/RecordingNames.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int kRuns = 5;

struct Times {
    double wall = 0;
    double processor = 0;
    double windowThread = 0;
    // Until openFiles came back (the window's thread reading the folder).
    double returned = 0;
};

double seconds(clockid_t clock)
{
    timespec ts;
    clock_gettime(clock, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double seconds(const timeval &tv)
{
    return double(tv.tv_sec) + double(tv.tv_usec) / 1e6;
}

// The median of each figure over the runs.
Times median(std::vector<Times> runs)
{
    const auto middle = [&](double Times::*field) {
        std::sort(runs.begin(), runs.end(), [&](const Times &a, const Times &b) { return a.*field < b.*field; });
        return runs[runs.size() / 2].*field;
    };
    return {middle(&Times::wall), middle(&Times::processor), middle(&Times::windowThread), middle(&Times::returned)};
}

// One shell command, its output thrown away; processor time of the shell
// and everything it waited for.
Times timeCommand(const QString &command)
{
    const QByteArray line = command.toLocal8Bit();
    char *const argv[] = {const_cast<char *>("sh"), const_cast<char *>("-c"), const_cast<char *>(line.constData()),
                          nullptr};
    QElapsedTimer wall;
    wall.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, argv, environ) != 0)
        return {};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double elapsed = double(wall.nsecsElapsed()) / 1e9;
    return {elapsed, seconds(usage.ru_utime) + seconds(usage.ru_stime), 0, 0};
}

Times timeCommandRuns(const QString &command)
{
    std::vector<Times> runs;
    for (int i = 0; i < kRuns; ++i)
        runs.push_back(timeCommand(command));
    return median(runs);
}

// Opens the folder and runs the event loop until the table lists every
// recording; false when it does not within half a minute.
bool openAndWaitForTable(AppController &controller, RecordingTableModel &model, const QString &folder, int count,
                         Times *times)
{
    QElapsedTimer wall;
    const double processor = seconds(CLOCK_PROCESS_CPUTIME_ID);
    const double windowThread = seconds(CLOCK_THREAD_CPUTIME_ID);
    wall.start();
    controller.openFiles({folder}, Playlist::InsertFileAlone);
    const double returned = double(wall.nsecsElapsed()) / 1e9;
    const QDeadlineTimer deadline(30000);
    while ((controller.isListingFolder() || model.rowCount() != count) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    *times = {double(wall.nsecsElapsed()) / 1e9, seconds(CLOCK_PROCESS_CPUTIME_ID) - processor,
              seconds(CLOCK_THREAD_CPUTIME_ID) - windowThread, returned};
    return model.rowCount() == count;
}

void printRow(const char *what, const Times &times, const Times &find)
{
    std::printf("  %-28s wall %8.4f s  processor %8.4f s   (%5.1fx find wall, %5.1fx find processor)\n", what,
                times.wall, times.processor, times.wall / find.wall, times.processor / find.processor);
}

}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir settings;
    UserDefaults::standard().setStorageFolder(settings.path());
    // The controller's log lines are not what is measured.
    setLogSink([](const QString &) {});
    MainWindow window;
    AppController controller;
    controller.setMainWindow(&window);
    controller.awakeFromNib();
    window.show();
    RecordingTableModel &model = *window.dashcamArea()->recordingTable()->recordingModel();

    bool allMet = true;
    for (const auto &[count, goal] : {std::pair{2000, 0.3}, std::pair{10000, 1.5}}) {
        QTemporaryDir card;
        const QString folder = card.filePath(QStringLiteral("DCIM"));
        if (!TestSupport::makeEmptyFiles(folder, TestSupport::recordingNames(count))) {
            std::fprintf(stderr, "cannot make %d files in %s\n", count, qPrintable(folder));
            return 1;
        }
        std::vector<Times> runs;
        for (int i = 0; i < kRuns; ++i) {
            Times times;
            if (!openAndWaitForTable(controller, model, folder, count, &times)) {
                std::fprintf(stderr, "the table of %d recordings did not fill (%d rows)\n", count, model.rowCount());
                return 1;
            }
            runs.push_back(times);
        }
        const Times open = median(runs);
        const Times ls = timeCommandRuns(QStringLiteral("ls -1 '%1' | sort > /dev/null").arg(folder));
        const Times find = timeCommandRuns(QStringLiteral("find '%1' -name '*.avi' | wc -l > /dev/null").arg(folder));
        const bool met = open.wall < goal && open.wall < 10 * find.wall;
        allMet = allMet && met;
        std::printf("%d recordings (median of %d runs):\n", count, kRuns);
        printRow("openFiles to table filled", open, find);
        std::printf("  %-28s processor %8.4f s of the window's thread; openFiles came back after %.4f s\n", "",
                    open.windowThread, open.returned);
        printRow("ls -1 | sort", ls, find);
        printRow("find -name '*.avi' | wc -l", find, find);
        std::printf("  goal: under %.1f s and within 10x of find's wall time: %s\n", goal, met ? "met" : "NOT met");
    }
    return allMet ? 0 : 2;
}
