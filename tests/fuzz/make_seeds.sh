#!/usr/bin/env bash
# make_seeds.sh NAME DIR: writes seed files for the fuzz target NAME into DIR.
set -euo pipefail
name=${1:?target name}
dir=${2:?seed folder}
mkdir -p "$dir"
case "$name" in
MovieFolder)
    printf '%s\n' inf0_20261216_083000_0001_060.avi inf0_20261216_083000_0001_060.srt \
        INF0_20261216_083000_0001_060.SMI evt1_20261216_083100_0002_060.avi Trip.avi Tr.avi trip.eng.srt \
        Clip10.avi clip2.avi .avi setup.cfg >"$dir/card"
    printf 'a.avi\nA.srt\n\xc3\xa9t\xc3\xa9.avi\n\xc3\x89T\xc3\x89.smi\n' >"$dir/cases"
    ;;
*)
    echo "make_seeds.sh: no seeds for $name" >&2
    exit 1
    ;;
esac
