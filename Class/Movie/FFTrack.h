#pragma once
// A decoding track of the FFmpeg engine: a stream with its decoder, the
// enabled and running flags shared by the engine's threads, and the markers
// that travel through the packet queues.
#include "Movie/FFContext.h"
#include "Movie/FFTrackHost.h"
#include "Movie/ZTrack.h"

#include <atomic>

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
    // Marks the track as one that did not open: it stays disabled.
    void setFailed()
    {
        _opened = false;
        _failed = true;
        _enabled = false;
    }
    // The track must not be running.
    virtual void cleanupTrack();
    // Returns once the track's worker has ended; it does not stop it.
    virtual void quit() = 0;
    // Takes a packet read for this track's stream; the base releases it.
    virtual void putPacket(AVPacket *packet);

    bool isEnabled() const override { return _enabled; }
    void setEnabled(bool enabled) override { _enabled = enabled; }
    // A track the engine could not open stays disabled.
    bool canSetEnabled() const override { return !_failed; }
    bool isOpened() const { return _opened; }
    bool isRunning() const { return _running; }
    bool isDataPoppingStarted() const { return _dataPoppingStarted; }
    // Returns once no hand-out of data is in progress (the play lock's
    // handshake); the hand-out ends with endDataPopping().
    void waitForDataPoppingEnd() const;
    // The movie the track plays in; set before the track opens.
    FFTrackHost *host() const { return _host; }
    void setHost(FFTrackHost *host) { _host = host; }

protected:
    // Lock-free and wait-free for the hand-out side, so that the audio
    // callback may call it.
    void endDataPopping();

    FFTrackHost *_host = nullptr;
    std::atomic<bool> _opened{false};
    std::atomic<bool> _failed{false};
    std::atomic<bool> _enabled{false};
    std::atomic<bool> _running{false};
    std::atomic<bool> _dataPoppingStarted{false};
};
