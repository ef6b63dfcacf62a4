#pragma once
// States that must never occur stop the program with the condition's text,
// in release builds too.

[[noreturn]] void zFatalAssertion(const char *condition, const char *file, int line);

#define Z_ASSERT(condition) \
    do { if (!(condition)) zFatalAssertion(#condition, __FILE__, __LINE__); } while (0)
