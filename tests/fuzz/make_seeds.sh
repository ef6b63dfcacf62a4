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
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A short SubRip source with markup, overlaps and Korean text, written out
# again by ffmpeg.
subtitle_sources() {
    cat >"$work/source.srt" <<'SRT'
1
00:00:01,000 --> 00:00:04,000
Hello <i>world</i>

2
00:00:03,500 --> 00:00:06,000
<font color="#FF0000">red</font> <b><i>both</i></b>

3
00:00:07,000 --> 00:00:08,250
자막 한국어 テスト
SRT
    ffmpeg -v error -y -i "$work/source.srt" -c:s srt "$work/ffmpeg.srt"
}

# seed FILE NAME POSITION FPS: the file behind the encodings-menu position
# and the frame-rate byte the target reads first.
seed() {
    { printf "\\x$(printf %02x "$3")\\x$(printf %02x "$4")"; cat "$1"; } >"$dir/$2"
}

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
avi_indexer)
    # AVI movies of 1 s cut to half their length, their idx1 lost.
    for codec in mpeg4 mjpeg; do
        ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=10:duration=1 -f lavfi \
            -i sine=sample_rate=8000:duration=1 -c:v "$codec" -g 5 -c:a pcm_s16le "$work/$codec.avi"
        head -c $(($(stat -c %s "$work/$codec.avi") / 2)) "$work/$codec.avi" >"$dir/cut-$codec.avi"
    done
    ;;
avi_script)
    # A small AVI by ffmpeg, plain and keeping an ASS script (also by ffmpeg)
    # as muxers store one: in an indexed text chunk and in the header's padding.
    ffmpeg -v error -y -f lavfi -i testsrc=size=64x48:rate=10:duration=1 -f lavfi \
        -i sine=sample_rate=8000:duration=1 -c:v mpeg4 -c:a pcm_s16le "$work/plain.avi"
    printf '1\n00:00:00,500 --> 00:00:01,500\nHello <i>there</i>\n' >"$work/a.srt"
    ffmpeg -v error -y -i "$work/a.srt" "$work/a.ass"
    cp "$work/plain.avi" "$dir/"
    "$build/tests/fuzz/fuzz_seed_writer" avi_script "$dir" "$work/plain.avi" "$work/a.ass"
    ;;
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
playlist_rows)
    "$build/tests/fuzz/fuzz_seed_writer" playlist_rows "$dir"
    ;;
remote_keys)
    # EV_KEY presses and releases (value 1, 0, repeat 2) of play, volume up,
    # menu and the next key, with the hold delay passing in between.
    printf '\x01\xa4\x00\x01\x01\xa4\x00\x00' >"$dir/click"
    printf '\x01\xa4\x00\x01\xff\x00\x00\x00\x01\xa4\x00\x02\x01\xa4\x00\x00' >"$dir/hold"
    printf '\x01\x73\x00\x01\x01\x8b\x00\x01\xff\x00\x00\x00\x01\xa3\x00\x01\x01\x73\x00\x00' >"$dir/mixed"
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
subtitle_txt)
    subtitle_sources
    # Menu positions: 2 Korean (Windows, DOS), 4 UTF-8, 5 UTF-16.
    seed "$work/ffmpeg.srt" subrip-utf8 4 25
    iconv -c -f UTF-8 -t CP949 "$work/ffmpeg.srt" >"$work/cp949.srt"
    seed "$work/cp949.srt" subrip-cp949 2 25
    { printf '\xff\xfe'; iconv -f UTF-8 -t UTF-16LE "$work/ffmpeg.srt"; } >"$work/utf16.srt"
    seed "$work/utf16.srt" subrip-utf16 5 25
    printf '{1}{1}25.000\n{25}{100}MicroDVD|line\n{75}{}<i>open</i>\n' >"$work/microdvd.sub"
    seed "$work/microdvd.sub" microdvd 4 25
    printf '[10][25]MPL2 line|two\n[30][]open\n' >"$work/mpl2.txt"
    seed "$work/mpl2.txt" mpl2 4 0
    printf '00:00:05:TMPlayer|line\n00:01:00=next\n' >"$work/tmplayer.txt"
    seed "$work/tmplayer.txt" tmplayer 4 0
    ;;
subtitle_track)
    # Cues as kind, begin and end in tenths of a second (0xffff: open).
    printf '\x00\x00\x0a\x00\x1e\x00\x00\x14\x00\x28\x00\x00\x00\x00\x14' >"$dir/overlaps"
    printf '\x01\x00\x0a\xff\xff\x01\x00\x1e\xff\xff\x03\x00\x32\xff\xff' >"$dir/start-times"
    printf '\x00\x00\x0a\xff\xff\x00\x00\x0a\xff\xff\x00\x00\x28\x00\x14' >"$dir/open-ends"
    ;;
full_nav_folder)
    printf 'fclip 2.avi\nfClip 10.avi\nfclip 1.avi\nfnotes.txt\nd.hidden\ndEmpty\nlFilms\t/listed/Empty\nlUp\t..\nlSelf\t.\nlLoop\tLoop\nlGone\tmissing.avi\nlRel\tEmpty\n' >"$dir/folder"
    printf 'dA\nlB\tA\nlC\t../A\nfA.AVI\nf\xc3\xa9t\xc3\xa9.mkv\n' >"$dir/links"
    ;;
MovieFolder)
    printf '%s\n' inf0_20261216_083000_0001_060.avi inf0_20261216_083000_0001_060.srt \
        INF0_20261216_083000_0001_060.SMI evt1_20261216_083100_0002_060.avi Trip.avi Tr.avi trip.eng.srt \
        Clip10.avi clip2.avi .avi setup.cfg >"$dir/card"
    printf 'a.avi\nA.srt\n\xc3\xa9t\xc3\xa9.avi\n\xc3\x89T\xc3\x89.smi\n' >"$dir/cases"
    ;;
subtitle_smi)
    # The encodings-menu position (4 UTF-8, 2 Korean) and the line-break byte
    # come first.
    cat >"$work/two-classes.smi" <<'SMI'
<SAMI><HEAD><TITLE>t</TITLE>
<STYLE TYPE="text/css"><!--
P { margin-left:8pt; }
.KRCC { Name:Korean; lang:ko-KR; SAMIType:CC; }
.ENCC { Name:English; lang:en-US; }
#Src { Name:Speaker; }
--></STYLE></HEAD>
<BODY>
<SYNC Start=1000><P Class=KRCC><font color="#FF0000">안녕</font><br>하세요
<SYNC Start=1000><P Class=ENCC><FONT COLOR=lightgreen><i>Hello</i></FONT> &lt;b&gt;bold&nbsp;
<SYNC Start=2500><P Class=ENCC ID=Src>Speaker<P Class=ENCC>&nbsp;
<SYNC Start=4000><P Class=KRCC>&nbsp;<!-- end -->
</BODY></SAMI>
SMI
    { printf '\x04\x00'; cat "$work/two-classes.smi"; } >"$dir/two-classes"
    { printf '\x02\x01'; iconv -f UTF-8 -t CP949 "$work/two-classes.smi"; } >"$dir/cp949"
    ;;
subtitle_ssa)
    # The encodings-menu position (4 UTF-8) comes first; ffmpeg writes the
    # ASS script from a SubRip source with markup.
    printf '1\n00:00:01,000 --> 00:00:03,500\nHello <b>World</b>\n\n2\n00:00:02,000 --> 00:00:04,000\n<font color="#00FF00"><i>Second</i></font>\n' >"$work/a.srt"
    ffmpeg -v error -y -i "$work/a.srt" "$work/a.ass"
    { printf '\x04'; cat "$work/a.ass"; } >"$dir/ffmpeg-ass"
    { printf '\x04'; sed -e 's/\[V4+ Styles\]/[V4 Styles]/' -e 's/&H00FFFFFF/16777215/' "$work/a.ass"; } >"$dir/ssa-decimal"
    printf '\x04[V4+ Styles]\nFormat: Name, PrimaryColour, Bold\nStyle: Default,&H0000FFFF,1,extra\n[Events]\nFormat: Layer, Start, End, Style, Text\nDialogue: 0,0:00:01.00,0:00:02.00,Default,{\\c&H0000FF&}red{\\r}plain {\\bord2}x {open\nComment: 0,0:00:01.00,0:00:02.00,Default,note\n' >"$dir/overrides"
    ;;
subtitle_mkv)
    # Small Matroska files ffmpeg writes: a SubRip and an ASS track in two
    # languages over a tiny video, and a subtitles-only file.
    printf '1\n00:00:00,500 --> 00:00:01,500\nHello <i>there</i>\n\n2\n00:00:01,000 --> 00:00:02,000\nSecond\n' >"$work/a.srt"
    ffmpeg -v error -y -i "$work/a.srt" "$work/a.ass"
    ffmpeg -v error -y -f lavfi -i color=s=16x16:r=2:d=3 -i "$work/a.srt" -i "$work/a.ass" -map 0 -map 1 -map 2 \
        -c:v mpeg4 -c:s copy -metadata:s:s:0 language=eng -metadata:s:s:1 language=kor \
        -metadata:s:s:1 title=Korean "$dir/two-languages.mkv"
    ffmpeg -v error -y -i "$work/a.ass" -c:s copy -f matroska "$dir/subtitles-only.mks"
    ;;
osd_text)
    # The font and size bytes come first, then UTF-16LE text: scripts of many
    # fonts, and the Korean SAMI file of the corpus read as UTF-16.
    sample='Zelvik 1:23 자막 한국어 テスト 字幕 Ünïcödé Привет ދިވެހި ไทย'
    { printf '\x00\x10'; printf '%s' "$sample" | iconv -f UTF-8 -t UTF-16LE; } >"$dir/scripts"
    corpus="$top/../shared/corpus/subtitles/sami/cp949_01_Hanbange.smi"
    if [ -f "$corpus" ]; then
        { printf '\x03\x10'; head -c 4000 "$corpus"; } >"$dir/cp949-as-utf16"
    fi
    ;;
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
    # Each sub-picture unit of a set as two length-prefixed fragments.
    "$build/tools/make_vobsub" "$dir/unit" --events 4 --minutes 1 --languages en --units
    ;;
iec61937_burst)
    # Single AC-3 and DTS frames by ffmpeg, each after a byte-order byte.
    ffmpeg -v error -y -f lavfi -i sine=d=0.1 -ac 6 -c:a ac3 -f ac3 "$work/a.ac3"
    ffmpeg -v error -y -f lavfi -i sine=d=0.1 -ac 2 -c:a dca -strict -2 -f dts "$work/a.dts"
    { printf '\x00'; head -c 1792 "$work/a.ac3"; } >"$dir/ac3"
    { printf '\x01'; head -c 2100 "$work/a.dts"; } >"$dir/dts"
    ;;
update_reply)
    # A status byte (the status less 100: 0x64 is 200, 0xff an error status),
    # then the body.
    printf '\x64%s' '1.2.4 https://example.com/zelvik-1.2.4.tar.gz' >"$dir/newer"
    printf '\x64%s\n' '1.10 http://127.0.0.1:8000/zelvik' >"$dir/numeric"
    printf '\x64%s' '1.2.3 anything' >"$dir/same"
    printf '\x64%s' '1.3 file:///etc/passwd' >"$dir/file-address"
    printf '\x64%s' 'one two three' >"$dir/three-parts"
    printf '\xff%s' 'Service Unavailable' >"$dir/error-page"
    ;;
rar_archive)
    cp "$(vobsub)/set.rar" "$dir/"
    ;;
file_system_name)
    # Paths in UTF-8 and in bytes that are not (Latin-1, a lone continuation
    # byte, a sequence cut short), and a file URI with %XX escapes.
    printf '/media/card/caf\303\251 \355\225\234.avi' >"$dir/utf8"
    printf '/media/caf\351/a\200z/cut\342\202.avi' >"$dir/bytes"
    printf 'file:///media/caf%%E9/%%ED%%95%%9C.srt' >"$dir/uri"
    ;;
rar_unpack)
    # Method byte (odd: RAR 1.5, even: 2.0), unpacked size, packed bits.
    printf '\001\020\000\377\000\125\252\063\314\017\360' > "$dir/rar15"
    printf '\000\020\000\000\000\000\000\000\000\000\000\000\000' > "$dir/rar20"
    ;;
*)
    echo "make_seeds.sh: no seeds for $name: an empty corpus" >&2
    ;;
esac
