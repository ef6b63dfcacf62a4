#pragma once
// The FFmpeg engine's audio track: the stream's decoder, opened for analog
// output or for AC-3/DTS pass-through, and the track's gain. The output that
// plays it is a separate piece; until it is there the track takes no packets
// (the base releases them).
#include "Movie/FFTrack.h"

class FFAudioTrack : public FFTrack {
public:
    using FFTrack::FFTrack;

    // Opens the decoder (error codes 11, 12).
    bool initTrack(int *errorCode, bool passThrough);
    // The codec is AC-3 or DTS, which a digital output can pass through.
    bool isAc3Dts() const;
    bool isPassThrough() const { return _passThrough; }

    float volume() const override { return _volume; }
    void setVolume(float volume) override { _volume = volume; }

private:
    bool _passThrough = false;
    std::atomic<float> _volume{1};
};
