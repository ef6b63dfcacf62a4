/*
 * Maps FFmpeg codec ids and fourCC tags to the program's own codec numbers, and those numbers to
 * names and descriptions for display. videoCodecId and audioCodecId do the first step,
 * codecShortName and codecDescription the second, and the number is all that passes between them.
 * 0 stands for a codec without an entry and is shown as "etc.". The tables are constant and
 * searched from the top, so the first matching row counts.
 */
#include "Movie/CodecIds.h"

#include "Platform/Localization.h"

#include <utility>

namespace {

struct CodecName {
    int id;
    const char *shortName;
};

// Every number the maps below can give has a row here; one added there without a row would get an
// empty name and description. The short name is also the start of the key for the localized
// description, so changing it changes that key.
const CodecName codecNames[] = {
    {1, "MPEG1"}, {10, "MPEG2"}, {100, "MPEG4"}, {101, "DIV1"}, {102, "DIV2"}, {103, "DIV3"},
    {104, "DIV4"}, {105, "DIV5"}, {106, "DIV6"}, {107, "DIVX"}, {108, "DX50"}, {130, "MP4V"},
    {140, "MPG4"}, {141, "MP42"}, {142, "MP43"}, {143, "MP4S"}, {144, "M4S2"}, {150, "AP41"},
    {160, "RMP4"}, {170, "SEDG"}, {180, "FMP4"}, {181, "BLZ0"}, {200, "H263"}, {300, "H264"},
    {301, "AVC1"}, {302, "X264"}, {400, "VC1"}, {500, "WMV1"}, {510, "WMV2"}, {520, "WMV3"},
    {530, "WVC1"}, {600, "SVQ1"}, {610, "SVQ3"}, {700, "VP3"}, {710, "VP5"}, {720, "VP6"},
    {730, "VP6F"}, {800, "RV10"}, {810, "RV20"}, {820, "RV30"}, {830, "RV40"}, {9000, "FLV"},
    {9010, "THEORA"}, {9020, "HUFFYUV"}, {9030, "CINEPAK"}, {9040, "INDEO2"}, {9050, "INDEO3"},
    {9060, "MJPEG"}, {9070, "DV"}, {50000, "PCM"}, {50100, "DPCM"}, {50200, "ADPCM"},
    {50300, "MP2"}, {50400, "MP3"}, {50500, "AAC"}, {50600, "AC3"}, {50700, "DTS"},
    {50800, "VORBIS"}, {50900, "DVAUDIO"}, {51000, "WMAV1"}, {51001, "WMAV2"}, {51100, "RA"},
    {51200, "AMR"}, {51300, "ALAC"}, {51400, "FLAC"}, {51500, "QDM2"}, {51600, "MACE"},
    {51700, "SPEEX"}, {51800, "TTA"}, {51900, "WAVPACK"}, {52000, "WMAVOICE"}, {52100, "WMAPRO"},
    {52200, "WMALOSSLESS"}, {52300, "ATRAC3P"}, {52400, "EAC3"}, {52500, "SIPR"}, {52600, "MP1"},
    {52700, "TWINVQ"}, {52800, "TRUEHD"}, {52900, "MP4ALS"}, {53000, "ATRAC1"},
    {53100, "BINKAUDIO_RDFT"}, {53200, "BINKAUDIO_DCT"}, {53300, "AAC_LATM"}, {53400, "QDMC"},
    {53500, "CELT"},
};

// Several codecs may share a number: the three H263 variants all give 200, and both MJPEG ones
// 9060. Some numbers, such as 101 or 530, can come only from a fourCC.
const std::pair<AVCodecID, int> videoCodecs[] = {
    {AV_CODEC_ID_MPEG1VIDEO, 1}, {AV_CODEC_ID_MPEG2VIDEO, 10}, {AV_CODEC_ID_MPEG2TS, 10},
    {AV_CODEC_ID_MPEG4, 100}, {AV_CODEC_ID_MSMPEG4V1, 140}, {AV_CODEC_ID_MSMPEG4V2, 141},
    {AV_CODEC_ID_MSMPEG4V3, 142}, {AV_CODEC_ID_H263, 200}, {AV_CODEC_ID_H263P, 200},
    {AV_CODEC_ID_H263I, 200}, {AV_CODEC_ID_H264, 300}, {AV_CODEC_ID_VC1, 400},
    {AV_CODEC_ID_WMV1, 500}, {AV_CODEC_ID_WMV2, 510}, {AV_CODEC_ID_WMV3, 520},
    {AV_CODEC_ID_SVQ1, 600}, {AV_CODEC_ID_SVQ3, 610}, {AV_CODEC_ID_VP3, 700},
    {AV_CODEC_ID_VP5, 710}, {AV_CODEC_ID_VP6, 720}, {AV_CODEC_ID_VP6F, 730},
    {AV_CODEC_ID_RV10, 800}, {AV_CODEC_ID_RV20, 810}, {AV_CODEC_ID_RV30, 820},
    {AV_CODEC_ID_RV40, 830}, {AV_CODEC_ID_FLV1, 9000}, {AV_CODEC_ID_THEORA, 9010},
    {AV_CODEC_ID_HUFFYUV, 9020}, {AV_CODEC_ID_CINEPAK, 9030}, {AV_CODEC_ID_INDEO2, 9040},
    {AV_CODEC_ID_INDEO3, 9050}, {AV_CODEC_ID_MJPEG, 9060}, {AV_CODEC_ID_MJPEGB, 9060},
    {AV_CODEC_ID_DVVIDEO, 9070},
};

// PCM and ADPCM have no rows here because audioCodecId answers for them by range before it
// searches this table.
const std::pair<AVCodecID, int> audioCodecs[] = {
    {AV_CODEC_ID_ROQ_DPCM, 50100}, {AV_CODEC_ID_INTERPLAY_DPCM, 50100},
    {AV_CODEC_ID_XAN_DPCM, 50100}, {AV_CODEC_ID_SOL_DPCM, 50100}, {AV_CODEC_ID_MP2, 50300},
    {AV_CODEC_ID_MP3, 50400}, {AV_CODEC_ID_AAC, 50500}, {AV_CODEC_ID_AC3, 50600},
    {AV_CODEC_ID_DTS, 50700}, {AV_CODEC_ID_VORBIS, 50800}, {AV_CODEC_ID_DVAUDIO, 50900},
    {AV_CODEC_ID_WMAV1, 51000}, {AV_CODEC_ID_WMAV2, 51001}, {AV_CODEC_ID_RA_144, 51100},
    {AV_CODEC_ID_RA_288, 51100}, {AV_CODEC_ID_AMR_NB, 51200}, {AV_CODEC_ID_AMR_WB, 51200},
    {AV_CODEC_ID_ALAC, 51300}, {AV_CODEC_ID_FLAC, 51400}, {AV_CODEC_ID_QDM2, 51500},
    {AV_CODEC_ID_MACE3, 51600}, {AV_CODEC_ID_MACE6, 51600}, {AV_CODEC_ID_SPEEX, 51700},
    {AV_CODEC_ID_TTA, 51800}, {AV_CODEC_ID_WAVPACK, 51900}, {AV_CODEC_ID_WMAVOICE, 52000},
    {AV_CODEC_ID_WMAPRO, 52100}, {AV_CODEC_ID_WMALOSSLESS, 52200}, {AV_CODEC_ID_ATRAC3P, 52300},
    {AV_CODEC_ID_EAC3, 52400}, {AV_CODEC_ID_SIPR, 52500}, {AV_CODEC_ID_MP1, 52600},
    {AV_CODEC_ID_TWINVQ, 52700}, {AV_CODEC_ID_TRUEHD, 52800}, {AV_CODEC_ID_MP4ALS, 52900},
    {AV_CODEC_ID_ATRAC1, 53000}, {AV_CODEC_ID_BINKAUDIO_RDFT, 53100},
    {AV_CODEC_ID_BINKAUDIO_DCT, 53200}, {AV_CODEC_ID_AAC_LATM, 53300}, {AV_CODEC_ID_QDMC, 53400},
    {AV_CODEC_ID_CELT, 53500},
};

// Compared in this order; the first match wins.
const std::pair<const char *, int> fourCCs[] = {
    {"DIV1", 101}, {"DIV2", 102}, {"DIV3", 103}, {"DIV4", 104}, {"DIV5", 105}, {"DIV6", 106},
    {"DIVX", 107}, {"DX50", 108}, {"mp4v", 130}, {"MPG4", 140}, {"MP42", 141}, {"MP43", 142},
    {"MP4S", 143}, {"M4S2", 144}, {"AP41", 150}, {"RMP4", 160}, {"SEDG", 170}, {"FMP4", 180},
    {"BLZ0", 181}, {"avc1", 301}, {"X264", 302}, {"x264", 302}, {"vc-1", 400}, {"WVC1", 530},
};

// N is deduced from the array, so one function serves both tables though their lengths differ. 0
// reports a miss, so no row may use it as its number.
template <std::size_t N>
int lookUp(const std::pair<AVCodecID, int> (&table)[N], AVCodecID codec)
{
    for (const auto &[ffmpegCodec, id] : table)
        if (ffmpegCodec == codec)
            return id;
    return 0;
}

// Null means an unknown number, and both callers check for it. The pointer is to a string literal,
// so nobody frees it.
const char *shortNameOf(int codecId)
{
    for (const CodecName &row : codecNames)
        if (row.id == codecId)
            return row.shortName;
    return nullptr;
}

}

namespace CodecIds {

int videoCodecId(AVCodecID codec, const QString &fourCC)
{
    // The tag goes first because it tells apart variants that share a codec: H264 tagged "avc1"
    // gives 301, without a tag 300. The comparison minds case, which is why "X264" and "x264" both
    // have rows; a tag that isn't listed, such as "divx", falls through to the codec, so MPEG4
    // then gives 100.
    if (!fourCC.isEmpty())
        for (const auto &[tag, id] : fourCCs)
            if (fourCC == QLatin1String(tag))
                return id;
    return lookUp(videoCodecs, codec);
}

int audioCodecId(AVCodecID codec)
{
    // Both ranges hold the same codecs, in the same order, as when the ids were made.
    if (codec >= AV_CODEC_ID_PCM_S16LE && codec <= AV_CODEC_ID_PCM_S16LE_PLANAR)
        return 50000;
    // Both ends belong to the range, and the test relies on the order of FFmpeg's enum, so a codec
    // inserted between them would also count as ADPCM.
    if (codec >= AV_CODEC_ID_ADPCM_IMA_QT && codec <= AV_CODEC_ID_ADPCM_EA_XAS)
        return 50200;
    // The DPCM codecs lie outside both ranges and get 50100 from their rows.
    return lookUp(audioCodecs, codec);
}

}

QString codecShortName(int codecId)
{
    // 0 has no row in codecNames, so without this check it would give an empty string like any
    // unknown number.
    if (codecId == 0)
        return ZLocalized("etc.");
    const char *name = shortNameOf(codecId);
    return name ? QString::fromLatin1(name) : QString();
}

QString codecDescription(int codecId)
{
    if (codecId == 0)
        return ZLocalized("etc. DESC.");
    // The name is looked up first so that an unknown number gives an empty string and not a key
    // without a translation.
    const char *name = shortNameOf(codecId);
    if (!name)
        return QString();
    // For 300 the key is "H264 DESC.". The temporary byte array lives until the end of the full
    // expression, so the pointer stays valid while ZLocalized runs.
    return ZLocalized(QByteArray(name).append(" DESC.").constData());
}
