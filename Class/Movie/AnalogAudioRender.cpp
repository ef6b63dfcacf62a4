/*
 * Fills one device buffer with float samples from the front of the byte ring, or leaves it silent.
 * renderAnalogAudio zeroes the buffer, has audioSyncDecision weigh the front's time against the
 * clock, drops late bytes if need be, then takes the samples and lets convertSamplesToFloat write
 * the audible part. Each return before that leaves only zeros.
 */
#include "Movie/AnalogAudioRender.h"

#include "Movie/AudioDataQueue.h"

#include <algorithm>
#include <cmath>
#include <cstring>

AudioSyncDecision audioSyncDecision(double diff)
{
    if (diff < -audioSyncLimit)
        return {AudioSyncDecision::Action::DropLate, 0};
    if (diff > audioSyncLimit)
        return {AudioSyncDecision::Action::Silence, 0};
    return {AudioSyncDecision::Action::Play, std::fabs(diff) >= audioSyncTolerance ? diff : 0};
}

void convertSamplesToFloat(const int16_t *samples, size_t count, float gain, float *out)
{
    for (size_t i = 0; i < count; ++i)
        out[i] = float(samples[i] * gain / 32767.0);
}

AnalogRenderResult renderAnalogAudio(AudioDataQueue &queue, bool mayPlay, double clock, float gain, float *out,
                                     int frames, int channels, double mutedFrom)
{
    const size_t frameBytes = size_t(channels) * sizeof(int16_t);
    // A stereo frame is 4 bytes, so at most 8800 / 4 = 2200 frames are converted; later ones keep
    // the zeros set below.
    const int playable = std::min(frames, int(maxRenderBytes / frameBytes));
    const uint32_t needed = uint32_t(size_t(playable) * frameBytes);
    std::memset(out, 0, size_t(frames) * size_t(channels) * sizeof(float));

    if (!mayPlay || queue.dataSize() < needed)
        return {false, 0, queue.firstTime()};
    double front = queue.firstTime();
    AudioSyncDecision decision = audioSyncDecision(front - clock);
    if (decision.action == AudioSyncDecision::Action::DropLate) {
        queue.removeDataDuring(clock - front, channels, &front);
        if (queue.dataSize() < needed)
            return {false, 0, front};
        // The first decision was made for the old front, so its result no longer applies.
        decision = {AudioSyncDecision::Action::Play, 0};
    }
    if (decision.action == AudioSyncDecision::Action::Silence)
        return {false, 0, front};

    int16_t samples[maxRenderBytes / sizeof(int16_t)];
    double after = front;
    if (!queue.getData(reinterpret_cast<uint8_t *>(samples), needed, &after))
        return {false, 0, front};
    // The frames before mutedFrom play; the first frame of that time and
    // the ones after are silent.
    const double framesBefore = std::ceil((mutedFrom - front) * queue.bitRate() / double(frameBytes));
    // With front 10.0, mutedFrom 10.01, 192000 bytes per second and 4-byte frames, 480 frames
    // sound. An infinite mutedFrom is cut to playable before the cast to int. Muted frames have
    // left the queue all the same.
    const int audible = framesBefore <= 0 ? 0 : int(std::min<double>(playable, framesBefore));
    convertSamplesToFloat(samples, size_t(audible) * size_t(channels), gain, out);
    return {true, decision.correction, after};
}
