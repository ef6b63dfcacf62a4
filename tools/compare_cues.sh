#!/usr/bin/env bash
# Holds our reading of every subtitle file of the shared corpus against
# ffmpeg's: for each file (and each text track of the Matroska files) the
# cue count, the first cue's begin and the last cue's begin, ours and
# ffmpeg's. VobSub pictures are counted from ffprobe's packets.
#   tools/compare_cues.sh [BUILD_FOLDER]   (default build/release)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cues="${1:-$top/build/release}/tools/subtitle_cues"
corpus="$top/../shared/corpus"
# A MicroDVD file without a frame-rate line of its own is read at this rate,
# by both readers, as beside a movie of this rate.
fps=25

# The encodings of the files, as our encoding number and ffmpeg's name.
encoding_of() {
    case "$1" in
        *cp949*|*s01-cp949*) echo "0x422 CP949" ;;
        *Salvage.SRT) echo "0x506 CP1256" ;;
        *Children.of.Men*|*Freaks*|*invalidSub|*HP2.ssa) echo "0x500 CP1252" ;;
        *FormatFile.txt) echo "0x501 CP1250" ;;
        *) echo "0x8000100 UTF-8" ;;
    esac
}

# ffmpeg's cues as "count first-begin last-begin" from its SubRip output.
ffmpeg_cues() {
    ffmpeg -v quiet "$@" -f srt - 2>/dev/null |
        awk -F' --> ' '/-->/ { split($1, t, /[:,]/); s = t[1] * 3600 + t[2] * 60 + t[3] + t[4] / 1000;
                               if (n == 0) first = s; last = s; n++ }
                       END { printf "%d\t%.3f\t%.3f\n", n, first, last }'
}

printf 'file\ttrack\tours\tffmpeg\tours first\tffmpeg first\tours last\tffmpeg last\n'
report() {
    local name=$1 track=$2 ours=$3 theirs=$4
    read -r count first last <<<"$theirs"
    if [ "$ours" = refused ]; then
        printf '%s\t%s\trefused\t%s\t-\t%s\t-\t%s\n' "$name" "$track" "$count" "$first" "$last"
    else
        read -r _ ocount ofirst olast _ <<<"$ours"
        printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$name" "$track" "$ocount" "$count" "$ofirst" "$first" "$olast" "$last"
    fi
}

for file in "$corpus"/subtitles/*/*; do
    name=${file#"$corpus"/}
    case "$file" in
        *.idx) continue ;;  # read with its .sub
    esac
    read -r number charenc <<<"$(encoding_of "$file")"
    as=()
    case "$file" in
        *.mpl|*.tmp|*invalidSub) as=(--as txt) ;;
    esac
    subfps=()
    case "$file" in
        */microdvd/*) subfps=(-subfps "$fps") ;;
    esac
    ours=$("$cues" --encoding "$number" --fps "$fps" "${as[@]}" "$file" | head -1)
    if [ "${file##*/vobsub/}" != "$file" ]; then
        idx=${file%.sub}.idx
        count=$(ffprobe -v quiet -select_streams s:0 -show_entries packet=pts_time -of csv=p=0 "$idx" | grep -c . || true)
        times=$(ffprobe -v quiet -select_streams s:0 -show_entries packet=pts_time -of csv=p=0 "$idx" | sed -n '1p;$p' | tr '\n' ' ')
        report "$name" 0 "$ours" "$count $times"
        continue
    fi
    report "$name" 0 "$ours" "$(ffmpeg_cues -sub_charenc "$charenc" "${subfps[@]}" -i "$file")"
done

for file in "$corpus"/matroska/*; do
    name=${file#"$corpus"/}
    tracks=$(ffprobe -v quiet -select_streams s -show_entries stream=index -of csv=p=0 "$file" | grep -c . || true)
    ours=$("$cues" "$file")
    for ((t = 0; t < tracks; ++t)); do
        report "$name" "$t" "$(sed -n "$((t + 1))p" <<<"$ours")" "$(ffmpeg_cues -i "$file" -map "0:s:$t")"
    done
done
