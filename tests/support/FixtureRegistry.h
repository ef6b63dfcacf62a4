#pragma once
// The fixtures a test program declares (ffmpeg movies, recorder cards) each
// register how they are made; a test program started with --make-fixtures
// makes every registered one and exits. CTest runs that as a setup step, so
// the tests themselves start no process while the engine's threads run
// (ThreadSanitizer cannot follow a fork of a process with threads).
#include <functional>
#include <optional>

namespace TestSupport {

// `make` makes one fixture when it is missing; false when that failed.
void registerFixture(std::function<bool()> make);

// Makes every registered fixture that is missing; false when one failed.
bool makeRegisteredFixtures();

// For a test program's main: when its first argument is --make-fixtures,
// makes the registered fixtures and gives the program's exit status.
std::optional<int> makeFixturesWhenAsked(int argc, char **argv);

}
