#pragma once
// One cycle of the pass-through output, apart from the movie and the device:
// the front block of bursts is matched to the movie clock by the same rules
// as analog samples (late blocks dropped, early ones wait behind silence,
// small differences handed to the movie clock).
#include <cstddef>

class AudioRawDataQueue;

struct DigitalRenderResult {
    double correction; // for the movie clock; 0 when nothing played
    bool played;       // a block was taken (copied, or dropped for muting)
};

// Fills `out` (`bytes` bytes). When mayPlay is false, the queue is empty,
// the front block is too early, or the output's buffer is smaller than a
// block, the buffer is silence. Muted, the front block is dropped and the
// buffer is silence, so that unmuting resumes at the right time.
DigitalRenderResult renderDigitalAudio(AudioRawDataQueue &queue, bool mayPlay, double clock, bool muted,
                                       unsigned char *out, size_t bytes);
