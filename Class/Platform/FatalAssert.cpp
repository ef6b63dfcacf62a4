/*
 * Writes the failed condition to stderr and the log, then aborts; stderr is flushed because abort
 * need not do it.
 */
#include "Platform/FatalAssert.h"
#include "Platform/SystemLog.h"

#include <cstdio>
#include <cstdlib>

void zFatalAssertion(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "Assertion failed: (%s), %s:%d\n", condition, file, line);
    std::fflush(stderr);
    zLog("Assertion failed: (%s), %s:%d", condition, file, line);
    std::abort();
}
