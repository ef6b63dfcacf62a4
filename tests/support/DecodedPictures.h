#pragma once
// What a display driven by a manual clock waits for before each refresh: the
// clock does not wait for the engine's decode thread, so the test does.
#include "Movie/ZMovie.h"

class FFVideoTrack;

namespace TestSupport {

// The video track an FFmpeg movie shows: the last one enabled.
FFVideoTrack &shownVideoTrack(const ZMovie &movie);

// While the movie plays, its shown track has a picture decoded for the
// display, or has decoded its last one; always true while it does not play.
bool decoderKeepsUp(const ZMovie &movie);

// Waits at most 30 s for decoderKeepsUp; false when it did not come.
bool waitForDecodedPicture(const ZMovie &movie);

}
