#pragma once
// The movie engine built on FFmpeg. It takes over the probe's demuxing
// context and opens a decoder for every track. Transport requests leave a
// command for the movie's command thread, which carries them out one at a
// time and, while playing, reads packets and hands them to their tracks;
// each video track decodes on a thread of its own; the display takes the
// picture that is due by the movie clock with nextImage.
//
// A seek keeps the play state; a play or pause asked while a seek waits is
// kept for after it. Switching the shown video track seeks the newly shown
// one to the current time.
//
// Threads: transport calls, trackEnabled/trackDisabled, setVolume and
// setMuted come from the main thread; nextImage, setDisplayShowsPictures and
// pictureShown from the display;
// cleanup from the main thread or, once the main thread has let go of the
// movie, from the thread that closes it;
// notifications are posted on the engine's threads. No engine thread polls:
// each sleeps on a condition until what it waits for has changed, and file
// reads are interrupted by cleanup.
//
// Lock order: a thread that holds one of these takes only those below it.
//   1. _trackMutex: the display's pick (nextImage), the clock's changes,
//      the change of the shown track and each video track's close.
//   2. a picture queue's lock (ImageQueue), inside the pick and in the
//      decode thread's hand-over of a picture.
// Each of the others is taken alone, with none of these held: the
// frame-read lock (_frameReadMutex: each packet read and seek, and each
// index entry the index builder adds), the command and decode signals'
// locks (WakeSignal), a packet queue's lock. The audio queues take no lock,
// and neither does the render callback. No notification is posted while a
// lock of the movie is held.
#include "Movie/FFTrackHost.h"
#include "Movie/FFmpegEngineOptions.h"
#include "Movie/PictureTarget.h"
#include "Movie/ZMovie.h"
#include "Platform/HostClock.h"

#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

class FFAudioTrack;
class FFIndexer;
class FFVideoTrack;

class ZMovie_FFmpeg : public ZMovie, private FFTrackHost {
public:
    using FFTrackHost::Command;
    using FFTrackHost::noCommand;
    using FFTrackHost::stepBackwardCommand;
    using FFTrackHost::stepForwardCommand;
    using FFTrackHost::seekCommand;
    using FFTrackHost::playCommand;
    using FFTrackHost::pauseCommand;

    // The host clock gives the time of display stamps and of the default
    // sound sink; tests pass their own clock and a fake sink.
    explicit ZMovie_FFmpeg(HostClock &hostClock = HostClock::system(), FFmpegEngineOptions options = {});
    ~ZMovie_FFmpeg() override;

    // The engine's name and error domain: "FFmpeg".
    static QString name() { return QStringLiteral("FFmpeg"); }

    // Error codes: 10000 not a file URL, 11 no decoder, 12 a decoder did not
    // open, 13 no decoding frame, 14 no colour converter. On failure the
    // record keeps its demuxing context for another engine.
    bool initWithURL(const QUrl &url, MovieInfo &movieInfo, bool digitalAudioOut,
                     ZError *error) override;
    // Stops every thread of the movie, then closes decoders and the file.
    void cleanup() override;

    void prepareAudioOutput(const std::function<bool()> &untilDeviceFree) override;
    bool isAudioOutputPrepared() const override;
    void trackEnabled(ZTrack &track) override;
    void trackDisabled(ZTrack &track) override;
    bool supportsAC3DigitalOut() const override { return true; }
    bool supportsDTSDigitalOut() const override { return true; }
    void setVolume(float volume) override;
    void setMuted(bool muted) override;
    void muteSoundFrom(float time) override { _muteSoundFrom = time; }
    // A reach set from outside (a recording's own length) is kept: the
    // index builder's reports only raise it.
    void setIndexDuration(float duration) override;
    void indexedDurationUpdated(float duration) override;

    // Transport. A rate plays the pictures on a clock that runs that many
    // times faster and the sound stretched to it at the same pitch; a new
    // rate while playing plays on from the picture shown. A step shows the
    // picture after or before the one shown, decoded from the key picture
    // before it, and leaves the movie paused.
    float currentTime() const override { return float(_currentTime.load()); }
    float rate() const override { return _command == playCommand ? _rate.load() : 0.0f; }
    void setRate(float rate) override;
    void stepBackward() override { reserveCommand(stepBackwardCommand); }
    void stepForward() override { reserveCommand(stepForwardCommand); }
    void gotoBeginning() override;
    void gotoEnd() override;
    void gotoTime(float time) override;
    void seekByTime(float delta) override;
    ZPictureRef nextImage(std::optional<uint64_t> hostTime) override;
    PictureSource pictureSource() const override { return PictureSource::nextImage; }
    void setDisplayShowsPictures(bool shows) override;
    void pictureShown(uint64_t hostTime) override;

    // For tests that drive the movie on a manual clock: true once the
    // command thread and every decode thread sleep with nothing to do until
    // a request or the clock moves them on (the index builder's thread is
    // not counted); false after `timeout`.
    bool waitUntilIdle(std::chrono::milliseconds timeout) { return _activity.waitUntilIdle(timeout); }
    // The same for the decode threads alone, while the reading may be busy.
    bool waitUntilDecodersIdle(std::chrono::milliseconds timeout) { return _decodeActivity.waitUntilIdle(timeout); }
    // True once the command thread has taken the command that waited;
    // false after `timeout`.
    bool waitUntilCommandTaken(std::chrono::milliseconds timeout);

    int command() const override { return _command; }
    int reservedCommand() const override { return _reservedCommand; }
    bool isRunning() const { return _running; }
    HostClock &hostClock() const { return _hostClock; }
    const FFmpegEngineOptions &options() const { return _options; }

private:
    // The tracks' host (FFTrackHost.h), from any thread.
    const std::atomic<bool> &quitFlag() const override { return _quitRequested; }
    bool isPlayLocked() const override { return _playLocked; }
    double soundMutedFrom() const override { return _muteSoundFrom; }
    bool muted() const override { return ZMovie::muted(); }
    MovieClock movieClock() const override;
    void holdSoundForFirstPicture();
    // Ends a hold whose picture was taken: the clock runs from `shownAt`
    // (host seconds). Under _trackMutex.
    void endSoundHold(double shownAt);
    bool canDecodeVideo() const override;
    void waitUntilVideoMayDecode() override;
    WakeSignal &commandSignal() override { return _commandSignal; }
    void videoTrackDecodedTime(FFVideoTrack &track, double time) override;
    void audioTrackHeard(FFAudioTrack &track, double heardAt, double time) override;
    void postNotification(const QString &name) override;
    std::unique_ptr<AudioSink> makeAudioSink() override;
    std::unique_ptr<DigitalAudioSink> makeDigitalAudioSink() override;
    ThreadActivity *decodeActivity() override { return &_decodeActivity; }

    bool initAVCodec(int *errorCode, bool digitalAudioOut, AVFormatContext *formatContext);
    void cleanupAVCodec();
    void initPlayback();
    void cleanupPlayback();
    // Starts the index builder when the movie is an AVI file whose main
    // video index is incomplete; else the whole movie is reachable.
    void initIndexer();
    // Asks the command thread for a command, a seek with its time.
    void reserveCommand(int command, std::optional<float> seekTime = std::nullopt);
    // The command thread waits for a command or a quit and takes it.
    int takeCommand();
    // Sleeps until a quit or `ready`.
    template <class Ready>
    void waitForCommandThread(Ready ready);
    bool isCommandWaiting() const { return _reservedCommand != noCommand || _quitRequested; }
    // Wakes the decode threads to look at the playback state again.
    void decodeStateChanged() { _decodeSignal.notify(); }
    void setCommand(int command);
    void playThreadFunc();
    // Every enabled video track has room in its packet queue.
    bool enabledQueuesHaveRoom() const;
    bool readFrame();
    // Seeks to the target's picture; with mayResume, plays on when the play
    // state asks for it.
    void seekFunc(PictureTarget target, bool mayResume);
    // Shows the picture after or before the one shown, and stays paused.
    void stepFunc(PictureTarget::Choice choice);
    static bool isStepCommand(int command) { return command == stepBackwardCommand || command == stepForwardCommand; }
    // A seek or a step is under way.
    bool isSeeking() const;
    // Reserves play when the seek just carried out is to play on.
    bool resumeAfterSeek();
    void seekShownTrackToCurrentTime();
    void playFunc();
    void pauseFunc();
    void stepBackwardFunc() { stepFunc(PictureTarget::Choice::Before); }
    void stepForwardFunc() { stepFunc(PictureTarget::Choice::After); }
    void lockPlay();
    void unlockPlay();
    // Empties every queue; the tracks then drop what the target passes over.
    void clearAVData(const PictureTarget &target);
    // Until a quit, a waiting command, or the track has shown its last picture.
    void waitForVideoTrackFinished(FFVideoTrack &track);
    // nextImage under the track lock; `passed` counts the pictures consumed.
    ZPictureRef takeNextImage(std::optional<uint64_t> hostTime, int &passed);
    // The last enabled video track: the one shown and read for.
    FFVideoTrack *enabledVideoTrack() const;
    FFVideoTrack *videoTrackOf(const ZTrack &track) const;
    FFAudioTrack *audioTrackOf(const ZTrack &track) const;

    HostClock &_hostClock;
    const FFmpegEngineOptions _options;
    // Reads and seeks give up once a quit is asked; outlives the context.
    std::unique_ptr<ReadInterrupt> _readInterrupt;
    FormatContextPtr _formatContext;
    std::vector<FFVideoTrack *> _ffVideoTracks;  // owned by the ZTracks
    std::vector<FFAudioTrack *> _ffAudioTracks;
    std::atomic<FFVideoTrack *> _mainVideoTrack{nullptr};
    std::atomic<FFAudioTrack *> _mainAudioTrack{nullptr};
    std::atomic<int> _command{noCommand};
    std::atomic<int> _reservedCommand{noCommand};
    // The command thread and the decode threads; the latter also alone.
    ThreadActivity _activity;
    ThreadActivity _decodeActivity{&_activity};
    WakeSignal _commandSignal;
    WakeSignal _decodeSignal;
    std::atomic<bool> _playLocked{false};
    std::mutex _frameReadMutex;
    std::mutex _trackMutex;
    std::atomic<bool> _running{false};
    std::atomic<bool> _quitRequested{false};
    std::atomic<bool> _dispatchNextImage{false};
    std::atomic<bool> _dispatchPacket{false};
    std::atomic<bool> _seekComplete{false};
    // A seek's first picture has not been taken by the display yet: a pause
    // that follows the seek leaves the display to take it.
    std::atomic<bool> _seekPictureWaiting{false};
    std::atomic<bool> _fileEnded{false};
    std::atomic<bool> _movieEndNotificationPosted{false};
    // The rate asked for, and the one the queues and the clock are at (the
    // command thread's; a seek takes the one asked for).
    std::atomic<float> _rate{1};
    float _queuedRate = 1;
    std::atomic<bool> _playAfterSeek{false};
    // Play reached the end of the file; the next play starts from 0.
    std::atomic<bool> _playedToEnd{false};
    // The target of the seek under way, from the moment it is taken.
    std::atomic<float> _seekTime{0};
    std::atomic<float> _reservedSeekTime{0};
    // The time of the seek the command thread took last; its own.
    float _takenSeekTime = 0;
    std::atomic<double> _lastDecodedTime{0};
    std::atomic<double> _currentTime{0};
    // Set under _trackMutex.
    SharedMovieClock _movieClock;
    // Whether the display shows the pictures it takes and reports them
    // (pictureShown).
    std::atomic<bool> _displayShowsPictures{false};
    // After an open or a seek, the sound is held until this host time (in
    // seconds; 0: not held) or until the first picture is taken and, when
    // the display shows it, on the screen.
    std::atomic<double> _soundHeldUntil{0};
    std::atomic<bool> _holdPictureTaken{false};
    SoundClock _soundClock;
    std::atomic<double> _muteSoundFrom{std::numeric_limits<double>::infinity()};
    // The display's refreshes, on its thread under _trackMutex.
    RefreshPace _refreshPace;
    PacketPtr _readPacket;
    std::unique_ptr<FFIndexer> _indexer;
    std::atomic<float> _indexedDurationFloor{0};
    std::thread _commandThread;
    bool _opened = false;
};
