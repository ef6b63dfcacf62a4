#pragma once
// Processor time and peak memory for the benchmarks: of this process, of its
// finished children, and of a command run to its end.
#include <QString>
#include <QStringList>

namespace TestSupport {

// Processor seconds (user and system) used so far by this process
// (RUSAGE_SELF) or by its finished children (RUSAGE_CHILDREN): a figure that
// other load on the machine disturbs less than wall time.
double processorSeconds(int who);
// The most memory this process has held resident so far, in KiB.
long peakResidentKiB();

struct CommandTiming {
    double seconds = -1;   // wall time; negative when the command failed
    double processor = 0;
    long peakKiB = 0;      // the most memory the command held resident
    QString output;        // what it wrote, standard output and error merged
};

// Runs the command to its end (killed after the timeout) and times it.
CommandTiming timeCommand(const QString &program, const QStringList &arguments, int timeoutMs = 600000);

}
