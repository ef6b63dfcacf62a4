#pragma once
// The FFmpeg engine's video track.
#include "Movie/FFTrack.h"

class FFVideoTrack : public FFTrack {
public:
    using FFTrack::FFTrack;
};
