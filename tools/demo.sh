#!/usr/bin/env bash
# Sets up, builds and starts the viewer on a demo card folder of generated
# recordings (made once, then kept in build/release/demo-card). Each step is
# done once: the packages are checked again only when their list is newer
# than the stamp left by the last check, the build folder is configured when
# it is new, and only the viewer and the card generator are built (the tests
# build with test.sh).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/release"
mkdir -p "$build"
stamp="$build/debian-packages.stamp"
if [ ! "$stamp" -nt "$top/tools/debian-packages.txt" ]; then
    echo "Checking the Debian packages"
    "$top/tools/install-deps.sh"
    touch "$stamp"
fi
if [ ! -f "$build/build.ninja" ]; then
    echo "Configuring the release build in $build"
    cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
echo "Building the viewer and the card generator"
ninja -C "$build" zelvik make_card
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
echo "Starting the viewer"
exec "$build/zelvik" "$@"
