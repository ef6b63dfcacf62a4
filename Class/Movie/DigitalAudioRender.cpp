/*
 * Picks what one device cycle plays by comparing the time of the queue's front block with the
 * movie clock.
 */
#include "Movie/DigitalAudioRender.h"

#include "Movie/AnalogAudioRender.h"
#include "Movie/AudioRawDataQueue.h"

#include <cmath>
#include <cstring>

DigitalRenderResult renderDigitalAudio(AudioRawDataQueue &queue, bool mayPlay, double clock, bool muted,
                                       unsigned char *out, size_t bytes)
{
    const auto silence = [&] {
        std::memset(out, 0, bytes);
        return DigitalRenderResult{0, false};
    };
    if (!mayPlay || queue.isEmpty() || bytes < AudioRawDataQueue::blockBytes)
        return silence();
    // Stays 0 for a gap below audioSyncTolerance and after late blocks are dropped; from the
    // tolerance up to audioSyncLimit the block plays and the signed gap is returned.
    double correction = 0;
    const double diff = queue.current() - clock;
    if (std::fabs(diff) > audioSyncLimit) {
        // Late: drop what the clock has passed, then play from there.
        if (!(diff < 0 && clock < queue.lastTime()))
            return silence();
        queue.removeDataUntilTime(clock);
        if (queue.isEmpty())
            return silence();
    } else if (std::fabs(diff) >= audioSyncTolerance) {
        correction = diff;
    }
    if (muted) {
        queue.removeData();
        std::memset(out, 0, bytes);
    } else {
        queue.getData(out);
        // The size check at the top keeps this subtraction from wrapping below zero.
        std::memset(out + AudioRawDataQueue::blockBytes, 0, bytes - AudioRawDataQueue::blockBytes);
    }
    return DigitalRenderResult{correction, true};
}
