#pragma once
// What the benchmarks time and print: the wall and processor seconds and the
// peak memory of a run of ours or of a peer command, table rows of them, and
// their ratios.
#include <QElapsedTimer>
#include <QString>
#include <QStringList>

namespace BenchSupport {

struct Timing {
    double seconds = -1;   // wall time; negative when the run failed
    double processor = 0;  // of this process, or of the command
    long peakKiB = 0;      // the most memory held resident, by this process so far or by the command
    bool failed() const { return seconds < 0; }
};

// Counts from its making: wall time and this process's processor time; the
// peak memory is the process's so far.
class Stopwatch {
public:
    Stopwatch();
    Timing elapsed() const;

private:
    QElapsedTimer _wall;
    double _processorStart;
};

// Runs a program to its end; a failure is printed with what it wrote and
// gives a failed timing.
Timing commandTiming(const QString &program, const QStringList &arguments, int timeoutMs = 600000);
// The same, its peak memory its own: a child inherits the peak of the
// process that spawns it, so that commandTiming gives at least this
// process's peak. Runs the program through GNU time, which spawns it from a
// small process and reports its peak; a failed timing without GNU time.
Timing peerCommandTiming(const QString &program, const QStringList &arguments, int timeoutMs = 600000);
// The same for a command line run by the shell.
Timing shellTiming(const QString &command);

// A table of timings: a header of the two columns, then one row a run.
void printTimingHeader(int nameWidth);
void printTimingRow(int nameWidth, const char *name, const Timing &timing);
// "<label> <wall ratio> (processor <processor ratio>), peak memory <ours> / <peer's> MB"
void printRatios(const char *label, const Timing &ours, const Timing &peer);
// The peak resident memory of this process (the engine's side) and of the
// largest peer command it waited for.
void printPeakMemory();

}
