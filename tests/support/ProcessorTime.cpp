/*
 * Measures processor time and peak memory, of this process through getrusage or of one command
 * through wait4. timeCommand() spawns the command with its output going to a temporary file, while
 * a watchdog thread enforces the timeout and the calling thread waits for the child. The two
 * threads share the finished and killed flags, and the watchdog is joined before the result is
 * judged.
 */
#include "support/ProcessorTime.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryFile>

#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char **environ;

namespace TestSupport {

double processorSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    // Adds user and system time: 1 s 500000 µs and 0 s 250000 µs give 1.75. `who` is passed to
    // getrusage, so it takes values such as RUSAGE_SELF.
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakResidentKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this figure in KiB, so it needs no conversion.
    return usage.ru_maxrss;
}

// The command is spawned and waited for with wait4, whose account of the one
// child gives its own processor time and peak memory.
CommandTiming timeCommand(const QString &program, const QStringList &arguments, int timeoutMs)
{
    CommandTiming timing;
    QTemporaryFile output;
    if (!output.open())
        return timing;
    std::vector<QByteArray> words{program.toLocal8Bit()};
    for (const QString &argument : arguments)
        words.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    // argv points into the buffers of `words`, which must therefore stay alive and unchanged until
    // the spawn.
    for (QByteArray &word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Output and errors share one open file and thus one write position, so neither overwrites the
    // other. A file, unlike a pipe, cannot fill up and block a command that nobody is reading
    // from.
    posix_spawn_file_actions_adddup2(&actions, output.handle(), 1);
    posix_spawn_file_actions_adddup2(&actions, output.handle(), 2);
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself rather than setting errno.
    if (spawned != 0) {
        timing.output = QStringLiteral("cannot start %1").arg(program);
        return timing;
    }
    // A command still running at the timeout is killed.
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false, killed = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        // The predicate ends the wait early when the child has finished, even if that happened
        // before this thread began to wait. A false result means the timeout passed first.
        if (!ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return finished; })) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
    });
    int status = 0;
    rusage usage{};
    // A signal can interrupt the wait, in which case it is simply repeated.
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    // Taken before the watchdog is joined, so ending that thread does not count towards the
    // command's time.
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    {
        std::lock_guard lock(mutex);
        // Set under the lock so that the change cannot fall between the watchdog's check and its
        // sleep, where the notification would be lost.
        finished = true;
    }
    ended.notify_all();
    // After the join, `killed` can be read without the lock.
    watchdog.join();
    // A second handle starts reading at the beginning, whereas the position of the shared one has
    // moved with the child's writes.
    QFile written(output.fileName());
    if (written.open(QIODevice::ReadOnly))
        timing.output = QString::fromLocal8Bit(written.readAll());
    // A killed or failed command still returns its output, but the time and memory figures are not
    // filled in.
    if (killed || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return timing;
    timing.seconds = seconds;
    timing.processor = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    timing.peakKiB = usage.ru_maxrss;
    return timing;
}

}
