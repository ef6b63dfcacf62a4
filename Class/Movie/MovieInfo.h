#pragma once
// What the probe learns of a movie file, handed to the engine that takes it.
// The engine that accepts the movie takes the demuxing context; while nobody
// has, the record closes it (after its tracks, whose streams it holds) with
// the closer the probe gave: the program outside the engines' module calls
// no FFmpeg function itself.
#include "Movie/FFmpegPointers.h"
#include "Movie/ReadInterrupt.h"
#include "Movie/ZTrack.h"

#include <cstdint>
#include <vector>

using ProbedFormatContext = std::unique_ptr<AVFormatContext, void (*)(AVFormatContext *)>;

struct MovieInfo {
    // The context's interrupt; it goes with the context and outlives it.
    std::unique_ptr<ReadInterrupt> readInterrupt;
    ProbedFormatContext formatContext{nullptr, nullptr};
    std::vector<std::shared_ptr<ZTrack>> videoTracks;  // in stream order
    std::vector<std::shared_ptr<ZTrack>> audioTracks;
    bool hasAC3Codec = false;
    bool hasDTSCodec = false;
    float startTime = 0;  // whole seconds
    float duration = 0;   // whole seconds
    int64_t fileSize = 0;
    int32_t bitRate = 0;
    float fps = 0;        // of the first video track that has one
};
