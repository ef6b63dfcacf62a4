#pragma once
// A decoding track of the FFmpeg engine: a stream with its decoder, the
// enabled and running flags shared by the engine's threads, and the markers
// that travel through the packet queues.
#include "Movie/FFContext.h"
#include "Movie/ZTrack.h"

#include <atomic>

class ZMovie_FFmpeg;

class FFTrack : public FFContext, public ZTrackImpl {
public:
    using FFContext::FFContext;

    // The flush marker: queued by a seek so the decoder forgets its state.
    // The end marker: queued at the end of the file so the decoder gives up
    // the pictures it still holds. Both carry a constant payload and no
    // buffer; they are recognised by identity of that payload, never freed.
    static AVPacket *flushPacket();
    static AVPacket *endOfStreamPacket();
    static bool isFlushPacket(const AVPacket *packet);
    static bool isEndOfStreamPacket(const AVPacket *packet);

    // Opens the decoder (error codes 11, 12).
    bool initTrack(int *errorCode);
    // The track must not be running.
    virtual void cleanupTrack();
    // Returns once the track's worker has ended; it does not stop it.
    virtual void quit();
    // Takes a packet read for this track's stream; the base releases it.
    virtual void putPacket(AVPacket *packet);

    bool isEnabled() const override { return _enabled; }
    void setEnabled(bool enabled) override { _enabled = enabled; }
    bool isRunning() const { return _running; }
    bool isDataPoppingStarted() const { return _dataPoppingStarted; }
    ZMovie_FFmpeg *movie() const { return _movie; }
    void setMovie(ZMovie_FFmpeg *movie) { _movie = movie; }

protected:
    ZMovie_FFmpeg *_movie = nullptr;
    std::atomic<bool> _enabled{false};
    std::atomic<bool> _running{false};
    std::atomic<bool> _dataPoppingStarted{false};
};
