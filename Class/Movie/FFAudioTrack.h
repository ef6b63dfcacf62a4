#pragma once
// The FFmpeg engine's audio track.
#include "Movie/FFTrack.h"

class FFAudioTrack : public FFTrack {
public:
    using FFTrack::FFTrack;
};
