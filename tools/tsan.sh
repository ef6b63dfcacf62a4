#!/usr/bin/env bash
# Builds with ThreadSanitizer in build/tsan and runs the engine and audio
# tests under it, or the tests whose names match the regular expression
# given. Not part of the suite: FFmpeg, SDL and Qt are not instrumented, so
# tests/tsan.supp names what they synchronise out of its sight.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/tsan"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELVIK_SANITIZE=thread >/dev/null
cmake --build "$build" -j "$(( $(nproc) > 1 ? $(nproc) - 1 : 1 ))" --target core_tests
export SDL_AUDIODRIVER=dummy
export TSAN_OPTIONS="suppressions=$top/tests/tsan.supp second_deadlock_stack=1"
cd "$build"
ctest --output-on-failure --timeout 900 -j 2 \
    -R "${1:-^(MovieEngine|AudioTrack|AudioSink|AudioDataQueue|AnalogAudioRender|AudioSampleConverter)\.}"
