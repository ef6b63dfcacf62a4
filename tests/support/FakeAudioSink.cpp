/*
 * Renders one buffer per pull, prefilled with 1.0 so that samples left unwritten are not silence.
 */
#include "support/FakeAudioSink.h"

const std::vector<float> &FakeAudioSink::pull(int frames)
{
    _buffer.assign(isRunning() ? size_t(frames) * size_t(format().channels) : 0, 1.0f);
    if (isRunning())
        render()(_buffer.data(), frames, pullHostTime());
    return _buffer;
}
