#!/usr/bin/env bash
# Sets up, builds and starts the viewer on a demo card folder of generated
# recordings (made once, then kept in build/release/demo-card).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
build="$top/build/release"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
card="$build/demo-card"
if [ ! -d "$card" ]; then
    echo "Writing the demo card folder $card"
    rm -rf "$card.partial"
    "$build/tools/make_card" "$card.partial" --per-kind 3 --seconds 60 --no-fix-seconds 3 --without-index 1 >/dev/null
    mv "$card.partial" "$card"
fi
if [ $# -eq 0 ]; then
    set -- "$card"
fi
exec "$build/zelvik" "$@"
