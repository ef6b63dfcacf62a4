#pragma once
// One FFmpeg stream with a decoder context of its own, made from the
// stream's parameters; the stream belongs to the demuxing context.
#include "Movie/FFmpegPointers.h"

class FFContext {
public:
    FFContext(AVStream *stream, int streamIndex);
    virtual ~FFContext() = default;
    FFContext(const FFContext &) = delete;
    FFContext &operator=(const FFContext &) = delete;

    int streamIndex() const { return _streamIndex; }
    AVStream *stream() const { return _stream; }
    AVCodecContext *codecContext() const { return _codecContext.get(); }
    // Seconds of the stream's first time stamp; 0 when it has none.
    double startTime() const { return _startTime; }

    // Finds and opens the decoder. Error codes: 11 no decoder, 12 not opened.
    bool initContext(int *errorCode);
    // Closes and frees the decoder.
    void cleanupContext();

protected:
    int _streamIndex;
    AVStream *_stream;
    double _startTime = 0;
    CodecContextPtr _codecContext;
};
