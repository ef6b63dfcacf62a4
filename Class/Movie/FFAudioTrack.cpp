#include "Movie/FFAudioTrack.h"

bool FFAudioTrack::initTrack(int *errorCode, bool passThrough)
{
    _passThrough = passThrough;
    return FFTrack::initTrack(errorCode);
}

bool FFAudioTrack::isAc3Dts() const
{
    const AVCodecID codec = _stream->codecpar->codec_id;
    return codec == AV_CODEC_ID_AC3 || codec == AV_CODEC_ID_DTS;
}
