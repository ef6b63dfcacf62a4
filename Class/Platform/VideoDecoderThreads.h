#pragma once
// How a libav video decoder spreads over its threads, ours and GStreamer's
// alike (its libav decoders take libav's thread types).
#include <cstdint>

namespace VideoDecoderThreads {

// Threads a video decoder gets on a machine of two processors or more.
constexpr int count = 2;

// libav's thread types.
constexpr int frameThreads = 1;
constexpr int sliceThreads = 2;

// Pictures up to 1080p decode in a few milliseconds on one processor (an
// H.264 picture in 6.5 ms), so their threads share the slices of one
// picture; a picture of one slice, or a codec without slice threads, is
// decoded by one. Frame threading would have each thread hold a picture of
// its own in flight, on top of the references, and delay every picture by
// one a thread: 12 MB more for a 1080p H.264 stream, the same again for a
// hidden second camera. Larger pictures keep it, as one processor may not
// decode them in time.
constexpr int64_t largestSliceThreadedPixels = 1920 * 1088;

constexpr int typeFor(int width, int height)
{
    return int64_t(width) * height <= largestSliceThreadedPixels ? sliceThreads : frameThreads | sliceThreads;
}

}
