/*
 * Forks and executes a program, collects its standard output through a pipe and reads its usage
 * from wait4. The parent drains the pipe to its end before it waits, and fills in the measurements
 * only after a clean exit, so a ProgramRun that keeps its negative seconds marks a failure. The
 * remaining functions pick a median from several such runs and print them.
 */
#include "support/ProgramRun.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace BenchSupport {

namespace {

double secondsOf(const timeval &time)
{
    return double(time.tv_sec) + double(time.tv_usec) / 1e6;
}

std::string drain(int fd)
{
    std::string text;
    char buffer[4096];
    // Zero is the end of the file; an interrupted read is tried again, and another error ends with
    // the text so far.
    for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buffer, size_t(n));
    }
    return text;
}

}

std::string thisProgram()
{
    char path[PATH_MAX];
    // readlink writes no terminating null, so the string is built from the returned length.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, size_t(length)) : std::string();
}

ProgramRun runProgram(const std::vector<std::string> &arguments)
{
    ProgramRun run;
    int out[2];
    // Close-on-exec shuts the child's spare pipe ends at execvp; the copies dup2 makes stay open.
    if (arguments.empty() || pipe2(out, O_CLOEXEC) != 0)
        return run;
    // The error output goes to a file, read only on failure.
    FILE *errors = std::tmpfile();
    std::vector<char *> argv;
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        if (errors)
            dup2(fileno(errors), STDERR_FILENO);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit leaves the stdio buffers copied from the parent
        // unflushed, so their text is not printed twice.
        _exit(127);
    }
    // While the parent held this end open, drain would not see the end of the output.
    close(out[1]);
    if (child < 0) {
        close(out[0]);
        return run;
    }
    // Waiting first could hang: a child that fills the pipe blocks until somebody reads.
    run.output = drain(out[0]);
    close(out[0]);
    int status = 0;
    rusage usage{};
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", arguments[0].c_str(), status);
        if (errors) {
            // The child wrote through the same file offset, which now stands at the end.
            std::rewind(errors);
            std::fprintf(stderr, "%s\n", drain(fileno(errors)).c_str());
        }
    } else {
        run.seconds = wall;
        run.processor = secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime);
        // From KiB to 10^6 bytes: 1000 KiB is 1.024 MB.
        run.peakMB = double(usage.ru_maxrss) * 1024 / 1e6;
    }
    if (errors)
        std::fclose(errors);
    return run;
}

ProgramRun medianRun(std::vector<ProgramRun> runs)
{
    if (runs.empty())
        return {};
    double peak = 0;
    for (const ProgramRun &run : runs)
        peak = std::max(peak, run.peakMB);
    std::sort(runs.begin(), runs.end(), [](const ProgramRun &a, const ProgramRun &b) { return a.seconds < b.seconds; });
    // An even count takes the upper middle: of four runs, the third fastest.
    ProgramRun median = runs[runs.size() / 2];
    median.peakMB = peak;
    return median;
}

void printRun(const char *label, const ProgramRun &run)
{
    std::printf("%s: wall %.3f s, processor %.3f s, peak %.1f MB\n", label, run.seconds, run.processor, run.peakMB);
}

void printRunRatios(const char *label, const ProgramRun &ours, const ProgramRun &peer)
{
    std::printf("  ratio %s: wall %.2f, processor %.2f, peak memory %.2f\n", label, ours.seconds / peer.seconds,
                ours.processor / peer.processor, ours.peakMB / peer.peakMB);
}

}
