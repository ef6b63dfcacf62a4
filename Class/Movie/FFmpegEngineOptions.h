#pragma once
// What the FFmpeg engine is made with besides its host clock: the depth of
// its picture queues, the decoders' fast mode, and where its sound goes,
// decoded or passed through.
#include "Platform/AudioSink.h"
#include "Platform/DigitalAudioSink.h"

struct FFmpegEngineOptions {
    // The decoder leaves three slots of a picture queue free, so fewer than
    // the lower bound would leave no room for pictures.
    static constexpr int minVideoQueueCapacity = 8;
    static constexpr int maxVideoQueueCapacity = 99;

    // Pictures a video track decodes ahead, within the bounds above.
    int videoQueueCapacity = minVideoQueueCapacity;
    // The decoders may trade exactness for speed.
    bool useFastDecoding = false;
    // Makes the sink of each analog audio output; when empty, an SDL sink on
    // the engine's host clock.
    AudioSinkFactory audioSinkFactory;
    // Makes the sink of each pass-through output, at each set-up; when
    // empty, the usual pass-through sink on the engine's host clock.
    DigitalAudioSinkFactory digitalAudioSinkFactory;

    // The options the preferences ask for, with the default sink.
    static FFmpegEngineOptions fromUserDefaults();
};
