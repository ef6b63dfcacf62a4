#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and
# runs the whole test suite under a virtual X server with SDL's dummy audio;
# then every fuzz target runs 20 s from its seeds (tools/fuzz.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
build="$top/build/asan"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELVIK_SANITIZE=ON >/dev/null
cmake --build "$build"
export SDL_AUDIODRIVER=dummy
export QT_QPA_PLATFORM=xcb
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:suppressions=$top/tests/asan.supp
export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp:print_suppressions=0
# The tests have no session bus (those that need one start their own). With
# no address at all, libdbus would fork a child to launch one, and a fork in
# a sanitized process with many threads can deadlock in the child.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/zelvik-tests-session-bus
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$top/tests/ubsan.supp
cd "$build"
# -noreset: by default the X server resets whenever its last client leaves,
# and a window test that connects during that reset is refused ("could not
# connect to display"); between parallel tests the server is often idle.
# The tests that need the keyboard focus (label "focus") run afterwards on a
# server of their own, where no other test's window comes up and takes it.
xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" \
    ctest --output-on-failure --timeout 600 -j "$(nproc)" -LE focus
xvfb-run -a -s "-screen 0 1600x1200x24 -noreset" \
    ctest --output-on-failure --timeout 600 -j "$(nproc)" -L focus
"$top/tools/fuzz.sh" 20
