#!/usr/bin/env bash
# make_seeds.sh NAME DIR: writes seed inputs for the fuzz target NAME
# (tests/fuzz/NAME_fuzz.cpp) into DIR, made by our generators. The
# generators are taken from the fuzz build folder, $ZELVIK_FUZZ_BUILD
# (default build/fuzz). A target without a case here starts from an empty
# corpus.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 NAME DIR" >&2; exit 2; }
name=$1
dir=$2
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${ZELVIK_FUZZ_BUILD:-$top/build/fuzz}
mkdir -p "$dir"

# A small VobSub set of two languages, loose and inside a stored RAR archive;
# made once per fuzz build folder.
vobsub() {
    local folder="$build/seed-vobsub"
    if [ ! -f "$folder/set.rar" ]; then
        rm -rf "$folder"
        mkdir -p "$folder"
        "$build/tools/make_vobsub" "$folder/set" --events 3 --minutes 1 --languages en,de
        "$build/tools/make_vobsub" "$folder/set" --events 3 --minutes 1 --languages en,de --rar
    fi
    echo "$folder"
}

case "$name" in
vobsub_index)
    cp "$(vobsub)/set.idx" "$dir/"
    ;;
vobsub_packets)
    v=$(vobsub)
    cp "$v/set.sub" "$dir/"
    # The first pack alone, as a download cut short leaves it.
    head -c 2048 "$v/set.sub" >"$dir/first-pack.sub"
    ;;
spu_decoder)
    # Each sub-picture payload of the set as one length-prefixed fragment.
    "$build/tools/make_vobsub" "$dir/unit" --events 1 --minutes 1 --languages en --units
    ;;
rar_archive)
    cp "$(vobsub)/set.rar" "$dir/"
    ;;
*)
    ;;
esac
