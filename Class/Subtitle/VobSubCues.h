#pragma once
// Turns one stream of an open VobSub set into picture cues: its packets go
// through a sub-picture decoder, and every decoded picture becomes a cue
// with its display interval in seconds. Pictures stay in their run-length
// coded form; an image is made of one only when it is asked for.
#include "Subtitle/SpuDecoder.h"
#include "Subtitle/VobSubReader.h"
#include "Subtitle/ZSubtitleItem.h"

#include <atomic>
#include <functional>
#include <memory>

struct VobSubCue {
    // Its image is RGBA, cut to its visible columns and rows.
    std::shared_ptr<const ZSubtitlePicture> picture;
    float beginTime = 0;
    float endTime = 0;
    uint32_t x = 0;     // frame position of the image's top-left pixel
    uint32_t y = 0;
};

// A unit without a stop command is shown for this long.
inline constexpr uint32_t kVobSubDefaultDuration = 180000; // 2 s in 90 kHz ticks

// Decodes stream i from its first packet, handing each cue to the sink in
// time order; stops early when cancel becomes true. The decoder is reset at
// the end.
void vobSubDecodeStream(vsub_handle &handle, uint32_t i, spudec &decoder,
                        const std::function<void(VobSubCue &&)> &sink, const std::atomic<bool> *cancel = nullptr);
