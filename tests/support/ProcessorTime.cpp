#include "support/ProcessorTime.h"

#include "support/TestSupport.h"

#include <QElapsedTimer>

#include <sys/resource.h>

namespace TestSupport {

double processorSeconds(int who)
{
    rusage usage{};
    getrusage(who, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

CommandTiming timeCommand(const QString &program, const QStringList &arguments, int timeoutMs)
{
    const double processorBefore = processorSeconds(RUSAGE_CHILDREN);
    QElapsedTimer timer;
    timer.start();
    CommandTiming timing;
    if (!runProgram(program, arguments, &timing.output, timeoutMs))
        return timing;
    timing.seconds = double(timer.nsecsElapsed()) / 1e9;
    timing.processor = processorSeconds(RUSAGE_CHILDREN) - processorBefore;
    return timing;
}

}
