#pragma once
// The arithmetic of one render call of the analog output, apart from the
// movie and the device: how queued samples are matched to the movie clock
// (drop what is late, play silence while it is early, hand small
// differences to the movie as a clock correction) and how 16-bit samples
// become the device's float samples.
#include <cstddef>
#include <cstdint>
#include <limits>

class AudioDataQueue;

// Queued samples more than this late are dropped; more than this early wait.
constexpr double audioSyncLimit = 0.2;
// Differences below this are not handed to the movie clock (the rounding of
// sample times, not a difference anyone hears).
constexpr double audioSyncTolerance = 0.01;
// Bytes of 16-bit samples one render call converts (a buffer on its stack).
constexpr uint32_t maxRenderBytes = 8800;

struct AudioSyncDecision {
    enum class Action { Play, DropLate, Silence };
    Action action;
    double correction; // seconds for the movie clock when playing
};

// diff = time of the first queued sample - movie clock: positive when the
// audio is early, negative when it is late.
AudioSyncDecision audioSyncDecision(double diff);

// sample x gain / 32767, for `count` interleaved samples.
void convertSamplesToFloat(const int16_t *samples, size_t count, float gain, float *out);

struct AnalogRenderResult {
    bool played;            // samples were taken from the queue
    double correction;      // for the movie clock; 0 when nothing played
    double nextDecodedTime; // the time of the front of the queue afterwards
};

// Fills `out` (frames x channels floats, interleaved) from the queue. When
// mayPlay is false, or the queue is short, or the audio is too early, the
// buffer is silence and nothing is taken. Frames beyond maxRenderBytes of
// samples are silence, and so are the samples of movie time `mutedFrom`
// and after.
AnalogRenderResult renderAnalogAudio(AudioDataQueue &queue, bool mayPlay, double clock, float gain, float *out,
                                     int frames, int channels,
                                     double mutedFrom = std::numeric_limits<double>::infinity());
