/*
 * Renders one block per pull, prefilled with 0xAA so that bytes left unwritten show.
 */
#include "support/FakeDigitalAudioSink.h"

const std::vector<uint8_t> &FakeDigitalAudioSink::pull()
{
    _block.assign(isRunning() ? blockBytes : 0, 0xAA);
    if (isRunning()) {
        render()(_block.data(), _block.size(), pullHostTime());
        _written.insert(_written.end(), _block.begin(), _block.end());
    }
    return _block;
}
