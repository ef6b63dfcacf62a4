#!/usr/bin/env bash
# check_layers.sh [CLASS_FOLDER]: fails when a source file of Class/
# includes one of a folder above its own. The folders, lowest first; each
# includes only itself and those before it. "." is the Class/ root, the
# application layer.
set -euo pipefail
layers="Platform Shared Movie Subtitle Playlist View Interface Dashcam ."

class=${1:-$(cd "$(dirname "$0")/../Class" && pwd)}
cd "$class"
sources=$(find . \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort)
# A quoted name is looked for beside the including file first, then from
# Class/; what lies in neither (a generated file) belongs to no folder.
# shellcheck disable=SC2086
grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $sources | awk -v layers="$layers" -v list="$sources" '
function folder(path) { return index(path, "/") ? substr(path, 1, index(path, "/") - 1) : "." }
function dir(path) { return index(path, "/") ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "" }
BEGIN {
    n = split(layers, order, " ")
    for (i = 1; i <= n; i++) rank[order[i]] = i
    split(list, files, "\n")
    for (i in files) exists[files[i]] = 1
    status = 0
}
{
    source = $0; sub(/:.*/, "", source)
    line = $0; sub(/^[^:]*:/, "", line); sub(/:.*/, "", line)
    name = $0; sub(/^[^"]*"/, "", name); sub(/".*/, "", name)
    from = folder(source)
    if (!(from in rank)) {
        if (!(from in told)) print source ": its folder " from "/ has no place in the order of tools/check_layers.sh"
        told[from] = 1; status = 1; next
    }
    beside = dir(source) == "" ? name : dir(source) "/" name
    if (beside in exists) target = beside
    else if (name in exists) target = name
    else next
    to = folder(target)
    if ((to in rank) && rank[to] > rank[from]) {
        print source ":" line ": includes " target ", of " to "/, above " from "/"
        status = 1
    }
}
END {
    if (status == 0) print "no folder includes one above it (" layers ")"
    exit status
}'
