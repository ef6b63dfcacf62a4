#pragma once
// The player's own codec numbers, independent of FFmpeg's numbering, so that
// settings can name codecs: video 1 to 9070, audio 50000 to 53500, 0 for any
// other codec. Related codecs share a range of a hundred.
#include <cstdint>

extern "C" {
#include <libavcodec/codec_id.h>
}

#include <QString>

namespace CodecIds {

// The id of an FFmpeg video codec; a FourCC of the list of known tags (empty
// for none) overrides it.
int videoCodecId(AVCodecID codec, const QString &fourCC);
// The id of an FFmpeg audio codec; FourCCs play no part.
int audioCodecId(AVCodecID codec);

}

// The short name of an id ("H264"); localized "etc." for 0; empty when unknown.
QString codecShortName(int codecId);
// The localized description of an id, looked up under "<short name> DESC."
// ("etc. DESC." for 0); empty when the id is unknown.
QString codecDescription(int codecId);
