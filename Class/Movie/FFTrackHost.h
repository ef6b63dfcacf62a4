#pragma once
// What a track of the FFmpeg engine asks of its movie: the transport state
// shared by the engine's threads, the movie clock, the command thread's wake
// signal, the reports of decoded pictures and of the sound's clock
// correction, and the sinks its sound plays into. The movie implements it; a
// test can host a track alone.
#include "Movie/MovieClock.h"
#include "Movie/ThreadActivity.h"
#include "Movie/WakeSignal.h"
#include "Platform/AudioSink.h"
#include "Platform/DigitalAudioSink.h"

#include <QString>

#include <atomic>
#include <limits>
#include <memory>

class FFAudioTrack;
class FFVideoTrack;

class FFTrackHost {
public:
    // Commands of the command thread.
    enum Command { noCommand = 0, stepBackwardCommand, stepForwardCommand, seekCommand,
                   playCommand, pauseCommand };

    // From any thread.
    virtual int command() const = 0;
    virtual int reservedCommand() const = 0;
    virtual const std::atomic<bool> &quitFlag() const = 0;
    bool quitRequested() const { return quitFlag(); }
    virtual bool isPlayLocked() const = 0;
    virtual bool muted() const = 0;
    // The movie time from which the sound plays muted (infinity: none).
    virtual double soundMutedFrom() const { return std::numeric_limits<double>::infinity(); }
    virtual MovieClock movieClock() const = 0;
    virtual bool canDecodeVideo() const = 0;
    // Returns when a quit is asked or, not play-locked, canDecodeVideo holds.
    virtual void waitUntilVideoMayDecode() = 0;
    // What the command thread sleeps on; tracks notify it when a packet
    // queue has room again, a decoder has reached the end or the last
    // picture has been shown.
    virtual WakeSignal &commandSignal() = 0;
    // The decode thread of `track` has queued a picture of that time.
    virtual void videoTrackDecodedTime(FFVideoTrack &track, double time) = 0;
    // The audio output of `track` plays the sample of movie time `time` at
    // host seconds `heardAt`: the movie clock follows it (MovieClock.h).
    virtual void audioTrackHeard(FFAudioTrack &track, double heardAt, double time) = 0;
    // Posted with the movie as sender.
    virtual void postNotification(const QString &name) = 0;
    // A new sink for an analog audio output.
    virtual std::unique_ptr<AudioSink> makeAudioSink() = 0;
    // A new sink for a pass-through output.
    virtual std::unique_ptr<DigitalAudioSink> makeDigitalAudioSink() = 0;
    // Where the decode threads count while they have something to do
    // (ThreadActivity.h); a host that counts nothing gives none.
    virtual ThreadActivity *decodeActivity() { return nullptr; }

protected:
    ~FFTrackHost() = default;
};
