#!/usr/bin/env bash
# fuzz.sh SECONDS: builds the libFuzzer targets of tests/fuzz with clang in
# build/fuzz (apart from the gcc build folders) and runs every one for
# SECONDS, all at once, each from its seeds (tests/fuzz/make_seeds.sh) and
# the corpus it gathered in earlier runs. Fails when a target fails: its
# crashing input is left in build/fuzz/artifacts and named in the output.
set -euo pipefail
[ $# -eq 1 ] && [ "$1" -gt 0 ] 2>/dev/null || { echo "usage: $0 SECONDS" >&2; exit 2; }
seconds=$1
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/fuzz"
export ZELVIK_FUZZ_BUILD=$build
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZELVIK_FUZZ=ON >/dev/null
if ! cmake --build "$build" --target fuzz_targets -j "${ZELVIK_BUILD_JOBS:-$(nproc)}" >"$build/build.log" 2>&1; then
    cat "$build/build.log"
    exit 1
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=1:suppressions=$top/tests/asan.supp
export LSAN_OPTIONS=suppressions=$top/tests/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$top/tests/ubsan.supp
mkdir -p "$build/artifacts" "$build/logs"
pids=()
names=()
for source in "$top"/tests/fuzz/*_fuzz.cpp; do
    name=$(basename "$source" _fuzz.cpp)
    target="$build/fuzzers/${name}_fuzz"
    seeds="$build/seeds/$name"
    corpus="$build/corpus/$name"
    # Seeds are made again when the recipe or the target changed.
    if [ ! -d "$seeds" ] || [ "$top/tests/fuzz/make_seeds.sh" -nt "$seeds" ] || [ "$target" -nt "$seeds" ]; then
        rm -rf "$seeds"
        "$top/tests/fuzz/make_seeds.sh" "$name" "$seeds.new"
        mv "$seeds.new" "$seeds"
    fi
    mkdir -p "$corpus"
    "$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$name-" "$corpus" "$seeds" >"$build/logs/$name.log" 2>&1 &
    pids+=($!)
    names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/${names[$i]}.log" | grep -o '[0-9]*$' || echo '?')
        echo "fuzz ${names[$i]}: ok, $runs inputs in ${seconds} s"
    else
        failed=1
        echo "fuzz ${names[$i]}: FAILED (log: $build/logs/${names[$i]}.log)"
        grep -E 'ERROR|SUMMARY|Test unit written|^ *#[0-9]+ +0x' "$build/logs/${names[$i]}.log" | head -n 30 || true
    fi
done
exit $failed
