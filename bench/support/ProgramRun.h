#pragma once
// Runs a program to its end as a child of its own and measures it as the
// kernel counts it: wall time, processor time (user and system) and peak
// resident memory. Both sides of a benchmark run this way are measured
// alike, the program under test being this benchmark run again with
// arguments of its own.
#include <string>
#include <vector>

namespace BenchSupport {

struct ProgramRun {
    double seconds = -1;   // wall time; negative when the program failed
    double processor = 0;
    double peakMB = 0;     // peak resident set, 10^6 bytes
    std::string output;    // what it wrote to its standard output
    bool failed() const { return seconds < 0; }
};

// The path of this running program, to run it again.
std::string thisProgram();
// Runs arguments[0] (looked up in PATH) with the rest; its standard error is
// kept only when it fails, and then printed.
ProgramRun runProgram(const std::vector<std::string> &arguments);
// The median run by wall time; peak memory is the largest of all runs.
ProgramRun medianRun(std::vector<ProgramRun> runs);
// "<label>: wall W s, processor P s, peak M MB"
void printRun(const char *label, const ProgramRun &run);
// "  ratio <label>: wall R, processor R, peak memory R"
void printRunRatios(const char *label, const ProgramRun &ours, const ProgramRun &peer);

}
