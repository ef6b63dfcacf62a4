#!/usr/bin/env bash
# make_seeds.sh NAME DIR: writes seed inputs for the fuzz target NAME
# (tests/fuzz/NAME_fuzz.cpp) into DIR, made by our generators (make_card,
# fuzz_seed_writer) and by ffmpeg and iconv. The generators are taken from the
# fuzz build folder, $ZELVIK_FUZZ_BUILD (default build/fuzz). A target
# without a case here starts from an empty corpus.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 NAME DIR" >&2; exit 2; }
name=$1
dir=$2
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${ZELVIK_FUZZ_BUILD:-$top/build/fuzz}
mkdir -p "$dir"

# A small card: one recording of each kind, 2 s each, the parking one
# without index entries; made once per fuzz build folder.
card() {
    local folder="$build/seed-card"
    if [ ! -f "$folder/setup.cfg" ]; then
        rm -rf "$folder"
        "$build/tools/make_card" --per-kind 1 --seconds 2 --without-index 1 "$folder" >/dev/null
    fi
    echo "$folder"
}

case "$name" in
recording)
    c=$(card)
    for f in "$c"/*.avi; do
        cp "$f" "$dir/"
        # The head alone, as a recorder that lost power leaves it.
        head -c 12000 "$f" >"$dir/head-$(basename "$f")"
    done
    ;;
rmc)
    c=$(card)
    i=0
    grep -a -o -h -E '\$G[PN]RMC[^*]*\*[0-9A-F]{2}' "$c"/*.avi | sort -u | head -n 8 | while read -r sentence; do
        printf '%s' "$sentence" >"$dir/rmc-$i.txt"
        i=$((i + 1))
    done
    ;;
setup_file)
    cp "$(card)/setup.cfg" "$dir/setup.cfg"
    ;;
property_list)
    cp "$top/Resources/Info.plist" "$top/Resources/TR_Eng.plist" "$dir/"
    ;;
playlist)
    "$build/tests/fuzz/fuzz_seed_writer" playlist "$dir" "$(card)"
    ;;
settings)
    "$build/tests/fuzz/fuzz_seed_writer" settings "$dir" "$(card)"
    ;;
encodings)
    sample='Zelvik 1:23 자막 한국어 テスト 字幕 Ünïcödé Привет'
    "$build/tests/fuzz/fuzz_seed_writer" encodings | while read -r position converter; do
        {
            printf "\\x$(printf %02x "$position")"
            printf '%s\n' "$sample" | iconv -c -f UTF-8 -t "$converter" 2>/dev/null || true
        } >"$dir/$position.txt"
    done
    ;;
MovieFolder)
    printf '%s\n' inf0_20261216_083000_0001_060.avi inf0_20261216_083000_0001_060.srt \
        INF0_20261216_083000_0001_060.SMI evt1_20261216_083100_0002_060.avi Trip.avi Tr.avi trip.eng.srt \
        Clip10.avi clip2.avi .avi setup.cfg >"$dir/card"
    printf 'a.avi\nA.srt\n\xc3\xa9t\xc3\xa9.avi\n\xc3\x89T\xc3\x89.smi\n' >"$dir/cases"
    ;;
*)
    ;;
esac
