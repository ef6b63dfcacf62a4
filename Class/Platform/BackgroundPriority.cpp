#include "Platform/BackgroundPriority.h"

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Five steps below: still about a third of the share of the thread that
// started it on a busy processor, slower under load, never starved.
constexpr int kBackgroundSteps = 5;
constexpr int kLowestPriority = 19;

}

void lowerThreadPriorityForBackgroundWork()
{
    // On Linux the "process" of PRIO_PROCESS is the thread named by its id.
    const auto thread = id_t(syscall(SYS_gettid));
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (errno == 0 && current < kLowestPriority)
        setpriority(PRIO_PROCESS, thread, std::min(current + kBackgroundSteps, kLowestPriority));
}
