/*
 * Measures this process and its child commands in one Timing form and prints the results. A
 * Stopwatch takes the difference of two readings of this process, while the command functions all
 * end in commandTiming, which turns a failed run into a default Timing with negative seconds.
 * Memory is held in KiB and divided by 1024 only when printed.
 */
#include "support/BenchTiming.h"

#include "support/ProcessorTime.h"

#include <QTemporaryFile>

#include <cstdio>
#include <sys/resource.h>

namespace BenchSupport {

Stopwatch::Stopwatch() : _processorStart(TestSupport::processorSeconds(RUSAGE_SELF))
{
    _wall.start();
}

Timing Stopwatch::elapsed() const
{
    return {double(_wall.nsecsElapsed()) / 1e9, TestSupport::processorSeconds(RUSAGE_SELF) - _processorStart,
            TestSupport::peakResidentKiB()};
}

Timing commandTiming(const QString &program, const QStringList &arguments, int timeoutMs)
{
    const TestSupport::CommandTiming timing = TestSupport::timeCommand(program, arguments, timeoutMs);
    if (timing.seconds < 0) {
        std::fprintf(stderr, "%s %s failed: %s\n", qPrintable(program), qPrintable(arguments.join(' ')),
                     qPrintable(timing.output));
        return {};
    }
    return {timing.seconds, timing.processor, timing.peakKiB};
}

Timing peerCommandTiming(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QTemporaryFile peak;
    if (!peak.open())
        return {};
    // GNU time gets the program as its own argument and writes the peak, in KiB, to the temporary
    // file, so the figure stays out of the program's own output.
    Timing timing =
        commandTiming("/usr/bin/time", QStringList{"-f", "%M", "-o", peak.fileName(), program} + arguments, timeoutMs);
    bool read = false;
    // The number ends in a newline, hence the trim. An empty file or any other text fails to parse
    // and gives a failed timing.
    const long peakKiB = QString::fromLatin1(peak.readAll()).trimmed().toLong(&read);
    if (!read) {
        std::fprintf(stderr, "%s: GNU time gave no peak memory\n", qPrintable(program));
        return {};
    }
    timing.peakKiB = peakKiB;
    return timing;
}

Timing shellTiming(const QString &command)
{
    return commandTiming("sh", {"-c", command});
}

void printTimingHeader(int nameWidth)
{
    std::printf("%-*s %8s %14s %10s\n", nameWidth, "", "seconds", "processor s", "peak MB");
}

void printTimingRow(int nameWidth, const char *name, const Timing &timing)
{
    std::printf("%-*s %8.2f %14.2f %10.1f\n", nameWidth, name, timing.seconds, timing.processor,
                double(timing.peakKiB) / 1024);
}

void printRatios(const char *label, const Timing &ours, const Timing &peer)
{
    // Below 1 means ours took less: 2 s against 4 s prints 0.50.
    std::printf("%s %.2f (processor %.2f), peak memory %.1f / %.1f MB\n", label, ours.seconds / peer.seconds,
                ours.processor / peer.processor, double(ours.peakKiB) / 1024, double(peer.peakKiB) / 1024);
}

void printPeakMemory()
{
    rusage self{}, children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    // Linux gives ru_maxrss in KiB, and the integer division drops the fraction: 2047 KiB prints
    // as 1 MB.
    std::printf("peak memory: ours %ld MB, the peer's %ld MB\n", self.ru_maxrss / 1024, children.ru_maxrss / 1024);
}

}
