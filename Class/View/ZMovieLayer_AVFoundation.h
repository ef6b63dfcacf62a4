#pragma once
// The frame layer of the system-player engine: the same OpenGL picture
// drawing as the FFmpeg engine's layer, fed with the newest picture the
// system player has delivered.
#include "ZMovieLayer_FFMPEG.h"

class ZMovieLayer_AVFoundation : public ZMovieLayer_FFMPEG {
protected:
    ZPictureRef nextPicture(std::optional<uint64_t> displayTime) override;
};
