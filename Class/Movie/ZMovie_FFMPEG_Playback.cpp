// The playback machinery of the FFmpeg engine: the command thread, reading,
// seeking, play and pause, the play lock and the display's picture choice.
//
// Times are seconds of the stream: a time stamp times the stream's time base,
// less the stream's start time, so every file starts at 0 whatever its
// container's first time stamp.
#include "Movie/ZMovie_FFMPEG.h"

#include "Movie/FFAudioTrack.h"
#include "Movie/FFIndexer.h"
#include "Movie/FFVideoTrack.h"
#include "Platform/SystemLog.h"

#include <cmath>
#include <pthread.h>

void ZMovie_FFmpeg::initPlayback()
{
    _quitRequested = false;
    _fileEnded = false;
    _movieEndNotificationPosted = false;
    _dispatchPacket = false;
    _command = _reservedCommand = noCommand;
    _playLocked = false;
    _rate = 1;
    _queuedRate = 1;
    _playAfterSeek = false;
    _playedToEnd = false;
    _seekPictureWaiting = false;
    _currentTime = 0;
    _movieClock = MovieClock{};
    holdSoundForFirstPicture();
    _running = true;
    _activity.threadStarted();
    _commandThread = std::thread(&ZMovie_FFmpeg::playThreadFunc, this);
}

void ZMovie_FFmpeg::cleanupPlayback()
{
    // The quit flag is set: every wait of the movie's threads sees it once woken.
    _commandSignal.notify();
    _decodeSignal.notify();
    for (FFVideoTrack *track : _ffVideoTracks)
        track->wakeUp();
    if (_commandThread.joinable())
        _commandThread.join();
    for (FFVideoTrack *track : _ffVideoTracks)
        track->quit();
    for (FFAudioTrack *track : _ffAudioTracks)
        track->quit();
}

void ZMovie_FFmpeg::reserveCommand(int command, std::optional<float> seekTime)
{
    _commandSignal.change([&] {
        // A seek's time goes with it: the command thread takes both at once.
        if (seekTime)
            _reservedSeekTime = *seekTime;
        const int waiting = _reservedCommand;
        if (waiting == seekCommand && (command == playCommand || command == pauseCommand)) {
            // The waiting seek stays; it ends in the play state asked now.
            _playAfterSeek = command == playCommand;
            return;
        }
        if (command == seekCommand && (waiting == playCommand || waiting == pauseCommand))
            _playAfterSeek = waiting == playCommand;
        _reservedCommand = command;
    });
}

int ZMovie_FFmpeg::takeCommand()
{
    int command = noCommand;
    _commandSignal.waitThen([this] { return isCommandWaiting(); },
                            [&] {
                                command = _reservedCommand.exchange(noCommand);
                                if (command == seekCommand) {
                                    _takenSeekTime = _reservedSeekTime;
                                    _seekTime = _takenSeekTime;
                                }
                                // Taken under the same lock as the requests, so a
                                // request that follows is never overwritten.
                                if (command == playCommand)
                                    _playAfterSeek = true;
                                else if (command == pauseCommand || isStepCommand(command))
                                    _playAfterSeek = false;
                                _command = command;
                            });
    // An observer may wait for the command to be taken.
    _commandSignal.notify();
    decodeStateChanged();
    return command;
}

bool ZMovie_FFmpeg::waitUntilCommandTaken(std::chrono::milliseconds timeout)
{
    return _commandSignal.watch([this] { return _reservedCommand == noCommand || _quitRequested; }, timeout);
}

template <class Ready>
void ZMovie_FFmpeg::waitForCommandThread(Ready ready)
{
    _commandSignal.waitUntil([&] { return _quitRequested || ready(); });
}

void ZMovie_FFmpeg::setCommand(int command)
{
    _command = command;
    decodeStateChanged();
}

void ZMovie_FFmpeg::setRate(float rate)
{
    if (rate != 0) {
        _rate = rate;
        reserveCommand(playCommand);
    } else {
        reserveCommand(pauseCommand);
    }
}

void ZMovie_FFmpeg::gotoBeginning()
{
    reserveCommand(seekCommand, 0.0f);
}

void ZMovie_FFmpeg::gotoEnd()
{
    reserveCommand(seekCommand, _duration);
}

void ZMovie_FFmpeg::gotoTime(float time)
{
    // A seek to the second of the one under way, or of one waiting, is
    // left out (a drag of the seek bar asks for many).
    if (_command == seekCommand) {
        const float second = std::trunc(time);
        const bool waitingSeekThere =
            _reservedCommand == seekCommand && second == std::trunc(_reservedSeekTime.load());
        if (waitingSeekThere || second == std::trunc(_seekTime.load()))
            return;
    }
    reserveCommand(seekCommand, time);
}

void ZMovie_FFmpeg::seekByTime(float delta)
{
    // From the picture on screen, which the decoder may be well ahead of:
    // the seek lands where the message says.
    gotoTime(std::max(0.0f, float(_currentTime + delta)));
}

void ZMovie_FFmpeg::seekShownTrackToCurrentTime()
{
    reserveCommand(seekCommand, float(_currentTime.load()));
}

bool ZMovie_FFmpeg::isSeeking() const
{
    const int command = _command;
    return command == seekCommand || isStepCommand(command);
}

bool ZMovie_FFmpeg::canDecodeVideo() const
{
    return _dispatchPacket && (!isSeeking() || !_seekComplete);
}

void ZMovie_FFmpeg::waitUntilVideoMayDecode()
{
    _decodeSignal.waitUntil([this] { return _quitRequested || (!_playLocked && canDecodeVideo()); });
}

void ZMovie_FFmpeg::videoTrackDecodedTime(FFVideoTrack &track, double time)
{
    if (&track != _mainVideoTrack)
        return;
    _lastDecodedTime = time;
    // While playing, the display posts the time of each picture it shows;
    // a seek's picture is announced here, so a paused view redraws.
    if (_command == playCommand)
        return;
    if (isSeeking()) {
        if (!_seekComplete)
            _seekPictureWaiting = true;
        _seekComplete = true;
        _commandSignal.notify();
    }
    postNotification(ZMovieCurrentTimeNotification);
}

void ZMovie_FFmpeg::audioTrackHeard(FFAudioTrack &track, double heardAt, double time)
{
    if (&track == _mainAudioTrack)
        _soundClock.heard(heardAt, time, _movieClock.load().rate);
}

FFVideoTrack *ZMovie_FFmpeg::enabledVideoTrack() const
{
    for (auto track = _ffVideoTracks.rbegin(); track != _ffVideoTracks.rend(); ++track)
        if ((*track)->isEnabled())
            return *track;
    return _mainVideoTrack;
}

void ZMovie_FFmpeg::playThreadFunc()
{
    pthread_setname_np(pthread_self(), "zmovie-command");
    // Whether observers were last told that the movie plays.
    bool announcedPlaying = false;
    while (!_quitRequested) {
        const int command = takeCommand();
        if (command == playCommand) {
            if (_playedToEnd || _rate != _queuedRate) {
                // Played to the end: start again from the beginning. At
                // another rate: the sound is made again from the picture
                // shown.
                const float from = _playedToEnd ? 0.0f : float(_currentTime.load());
                _seekTime = from;
                setCommand(seekCommand);
                seekFunc({from}, false);
                setCommand(playCommand);
            }
            postNotification(ZMovieRateChangeNotification);
            announcedPlaying = true;
        }
        switch (command) {
        case stepBackwardCommand: stepBackwardFunc(); break;
        case stepForwardCommand: stepForwardFunc(); break;
        case seekCommand: seekFunc({_takenSeekTime}, true); break;
        case playCommand: playFunc(); break;
        case pauseCommand: pauseFunc(); break;
        default: break;
        }
        setCommand(noCommand);

        const int next = _reservedCommand;
        if (command == playCommand && next == noCommand && !_quitRequested) {
            _currentTime = double(_duration);
            _playedToEnd = true;
            _movieEndNotificationPosted = true;
            announcedPlaying = false;
            postNotification(ZMovieCurrentTimeNotification);
            postNotification(ZMovieEndNotification);
        } else if (announcedPlaying && next != playCommand && next != seekCommand) {
            // Play has ended for good: a pause, a seek that does not play on,
            // or a pause that took the place of the play a seek asked for.
            postNotification(ZMovieRateChangeNotification);
            announcedPlaying = false;
        }
        if (_fileEnded && !_movieEndNotificationPosted) {
            _movieEndNotificationPosted = true;
            postNotification(ZMovieEndNotification);
        }
    }
    _activity.threadEnded();
    _running = false;
}

bool ZMovie_FFmpeg::enabledQueuesHaveRoom() const
{
    for (FFVideoTrack *track : _ffVideoTracks)
        if (track->isEnabled() && track->isQueueFull())
            return false;
    return true;
}

void ZMovie_FFmpeg::playFunc()
{
    _movieEndNotificationPosted = false;
    // A running clock runs again from the picture on screen: it may have run
    // on through a pause in which the display asked for nothing, and the
    // sound queued from that picture on would be taken for late. A stopped
    // one (an open or a seek) starts from the first picture.
    {
        std::lock_guard lock(_trackMutex);
        MovieClock clock = _movieClock;
        if (clock.isRunning())
            clock.holdAt(_hostClock.nowSeconds(), _currentTime);
        _movieClock = clock;
        // Under the lock: a picture taken just before must not stop the
        // display (nextImage).
        _dispatchNextImage = true;
    }
    _soundClock.forget();
    _dispatchPacket = true;
    decodeStateChanged();
    if (_quitRequested)
        return;
    while (!isCommandWaiting()) {
        if (!enabledQueuesHaveRoom()) {
            // Woken when a queue is down to its low-water mark, or by a command.
            waitForCommandThread([this] { return isCommandWaiting() || enabledQueuesHaveRoom(); });
            continue;
        }
        if (!readFrame()) {
            if (_quitRequested)
                return;
            break;
        }
    }
    waitForVideoTrackFinished(*enabledVideoTrack());
}

void ZMovie_FFmpeg::waitForVideoTrackFinished(FFVideoTrack &track)
{
    waitForCommandThread([&] { return isCommandWaiting() || track.hasShownEnd(); });
}

void ZMovie_FFmpeg::pauseFunc()
{
    _dispatchPacket = false;
    _dispatchNextImage = _seekPictureWaiting.load();
    decodeStateChanged();
}

bool ZMovie_FFmpeg::readFrame()
{
    // A disabled track's full queue does not hold reading back: nothing is
    // read for it, and its queue is cleared when the shown track changes.
    if (!enabledQueuesHaveRoom())
        return true;
    AVPacket *packet = _readPacket.get();
    int result;
    {
        std::lock_guard lock(_frameReadMutex);
        result = av_read_frame(_formatContext.get(), packet);
    }
    if (result < 0) {
        // The end of the file, or a read error that ends it: the decoders
        // give up the pictures and samples they still hold.
        for (FFVideoTrack *track : _ffVideoTracks)
            if (track->isEnabled())
                track->putPacket(FFTrack::endOfStreamPacket());
        for (FFAudioTrack *track : _ffAudioTracks)
            if (track->isEnabled())
                track->putPacket(FFTrack::endOfStreamPacket());
        return false;
    }
    for (FFVideoTrack *track : _ffVideoTracks)
        if (track->isEnabled() && track->streamIndex() == packet->stream_index) {
            track->putPacket(packet);
            return true;
        }
    for (FFAudioTrack *track : _ffAudioTracks)
        if (track->isEnabled() && track->streamIndex() == packet->stream_index) {
            track->putPacket(packet);
            return true;
        }
    av_packet_unref(packet);
    return true;
}

void ZMovie_FFmpeg::stepFunc(PictureTarget::Choice choice)
{
    // From the picture on screen, or from the one a seek or step has landed
    // on and the display has not taken yet.
    const double from = _seekPictureWaiting ? _lastDecodedTime.load() : _currentTime.load();
    seekFunc({from, choice}, false);
}

void ZMovie_FFmpeg::seekFunc(PictureTarget target, bool mayResume)
{
    _fileEnded = false;
    _movieEndNotificationPosted = false;
    _playedToEnd = false;
    const bool stepping = target.choice != PictureTarget::Choice::AtOrAfter;
    if (!stepping) {
        if (_indexedDuration < _duration && target.time > _indexedDuration)
            target.time = _indexedDuration;
        // A recording's own length lets a seek reach beyond what the index
        // builder has read so far: the index is made up to the target first.
        if (_indexer && target.time > _indexer->indexingTime())
            _indexer->indexUpTo(float(target.time));
        _seekTime = float(target.time);
    }

    lockPlay();
    clearAVData(target);
    _seekPictureWaiting = false;
    unlockPlay();
    _dispatchNextImage = true;
    // A step past the end finds no picture and leaves the one shown.
    if (!stepping && target.time > _duration) {
        _fileEnded = true;
        return;
    }

    FFVideoTrack *track = enabledVideoTrack();
    const AVStream *stream = track->stream();
    const int64_t streamStart = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    const AVRational microseconds{1, 1000000};
    // A step back starts at the key frame before the picture it steps from,
    // also when that picture is a key frame itself.
    const int64_t stamp =
        target.showsPictureBefore()
            ? av_rescale_q_rnd(int64_t(target.time * 1000000.0), microseconds, stream->time_base, AV_ROUND_DOWN) - 1
            : av_rescale_q(int64_t(float(target.time) * 1000000.0f), microseconds, stream->time_base);
    // The key frame at or before the target; the tracks decode from there and
    // drop what comes before the target. A target before the first key frame
    // takes the first one.
    int result;
    {
        std::lock_guard lock(_frameReadMutex);
        result = av_seek_frame(_formatContext.get(), track->streamIndex(), stamp + streamStart, AVSEEK_FLAG_BACKWARD);
        if (result < 0)
            result = av_seek_frame(_formatContext.get(), track->streamIndex(), stamp + streamStart, 0);
    }
    if (result < 0) {
        _fileEnded = true;
        return;
    }

    // Cleared before packets flow, so the first picture's report is not lost.
    _seekComplete = false;
    _dispatchPacket = true;
    decodeStateChanged();
    while (!_quitRequested && !_seekComplete) {
        if (!enabledQueuesHaveRoom()) {
            waitForCommandThread([this] { return _seekComplete || enabledQueuesHaveRoom(); });
        } else if (!readFrame()) {
            // The whole rest of the file is queued: the first picture still
            // has to come before decoding stops again. A play or pause asked
            // meanwhile ends in this seek's picture; only a newer seek or
            // step gives the picture up.
            waitForCommandThread([&] {
                const int waiting = _reservedCommand;
                return _seekComplete || track->isDecoderAtEnd() ||
                       (waiting != noCommand && waiting != playCommand && waiting != pauseCommand);
            });
            break;
        }
    }
    _dispatchPacket = false;
    _seekComplete = false;
    decodeStateChanged();
    if (mayResume)
        resumeAfterSeek();
}

bool ZMovie_FFmpeg::resumeAfterSeek()
{
    bool resumed = false;
    _commandSignal.change([&] {
        resumed = _playAfterSeek && _reservedCommand == noCommand;
        if (resumed)
            _reservedCommand = playCommand;
    });
    return resumed;
}

void ZMovie_FFmpeg::lockPlay()
{
    _playLocked = true;
    for (FFVideoTrack *track : _ffVideoTracks) {
        track->waitForDecodeStepEnd();
        track->waitForDataPoppingEnd();
    }
    for (FFAudioTrack *track : _ffAudioTracks)
        track->waitForDataPoppingEnd();
}

void ZMovie_FFmpeg::unlockPlay()
{
    _playLocked = false;
    decodeStateChanged();
}

void ZMovie_FFmpeg::clearAVData(const PictureTarget &target)
{
    // What is queued from here on is for the rate asked for last.
    _queuedRate = _rate;
    for (FFVideoTrack *track : _ffVideoTracks)
        track->clearQueue(target);
    for (FFAudioTrack *track : _ffAudioTracks)
        if (track->isEnabled())
            track->clearQueue(target.time, _queuedRate);
    // The outputs are held off: nothing heard before the seek comes after it.
    _soundClock.forget();
    // The clock stops until the seek's first picture starts it again: the
    // sound waits for that picture instead of being dropped as late against
    // the time before the seek.
    std::lock_guard lock(_trackMutex);
    _movieClock = MovieClock::stoppedAt(_queuedRate);
    holdSoundForFirstPicture();
}

namespace {
// After an open or a seek the sound waits for the first picture to be on the
// screen, which a busy display, or a window laid out anew, may draw well
// after the refresh that took it. A movie whose pictures do not come holds
// the sound back no longer than this, and neither does a display that shows
// the picture it took but does not tell, from when it took it.
constexpr double longestFirstPictureWait = 3;
}

void ZMovie_FFmpeg::holdSoundForFirstPicture()
{
    _holdPictureTaken = false;
    _soundHeldUntil = _hostClock.nowSeconds() + longestFirstPictureWait;
}

MovieClock ZMovie_FFmpeg::movieClock() const
{
    // The sound plays only on a running clock: not before the first picture
    // after an open or a seek is taken (a clock held while paused runs
    // before it), nor before a display that shows it has it on the screen.
    const double heldUntil = _soundHeldUntil;
    const MovieClock clock = _movieClock;
    if (heldUntil != 0 && _hostClock.nowSeconds() < heldUntil)
        return MovieClock::stoppedAt(clock.rate);
    return clock;
}

void ZMovie_FFmpeg::pictureShown(uint64_t hostTime)
{
    if (_soundHeldUntil == 0 || !_holdPictureTaken)
        return;
    std::lock_guard lock(_trackMutex);
    endSoundHold(MovieClock::hostSeconds(hostTime));
}

void ZMovie_FFmpeg::setDisplayShowsPictures(bool shows)
{
    std::lock_guard lock(_trackMutex);
    _displayShowsPictures = shows;
    // The picture taken will not be shown: the sound waits no longer.
    if (!shows)
        endSoundHold(_hostClock.nowSeconds());
}

void ZMovie_FFmpeg::endSoundHold(double shownAt)
{
    // A seek may have set a new hold since: its own first picture ends it.
    if (_soundHeldUntil == 0 || !_holdPictureTaken)
        return;
    const double heldUntil = _soundHeldUntil.exchange(0);
    // The clock runs from the moment that picture is on the screen, unless
    // the sound has already started without it.
    MovieClock clock = _movieClock;
    if (clock.isRunning() && shownAt < heldUntil)
        clock.holdAt(shownAt, _currentTime);
    _movieClock = clock;
}

ZPictureRef ZMovie_FFmpeg::nextImage(std::optional<uint64_t> hostTime)
{
    zLogDebug("nextImage _currentTime: %f", _currentTime.load());
    int passed = 0;
    ZPictureRef picture = takeNextImage(hostTime, passed);
    // Told once the track lock is no longer held: an observer may call
    // back into the movie. One notification for each picture passed.
    for (int i = 0; i < passed; ++i)
        postNotification(ZMovieCurrentTimeNotification);
    return picture;
}

ZPictureRef ZMovie_FFmpeg::takeNextImage(std::optional<uint64_t> hostTime, int &passed)
{
    const double now = hostTime ? MovieClock::hostSeconds(*hostTime) : -1;
    std::lock_guard lock(_trackMutex);
    if (!_mainVideoTrack)
        return nullptr;
    MovieClock clock = _movieClock;
    if (!_dispatchNextImage) {
        // Paused or idle: the clock is held at the last shown picture, and
        // the sound heard before the pause no longer counts.
        _soundClock.forget();
        if (hostTime)
            clock.holdAt(now, _currentTime);
        else
            clock.stop();
        _movieClock = clock;
        return nullptr;
    }
    // Not playing, the picture of a landed seek or step is shown when the
    // view asks for it, however long ago the clock was held.
    const bool dueAtOnce = _command != playCommand;
    if (hostTime) {
        _refreshPace.refreshAt(now);
        _soundClock.applyTo(clock);
    }
    ZPictureRef picture =
        enabledVideoTrack()->nextImage(now, _currentTime, clock, _refreshPace.lead(), dueAtOnce, passed);
    if (picture) {
        _seekPictureWaiting = false;
        // Neither playing nor to play on: the one picture of a seek, or of a
        // pause that came with one, is shown, and no other after it.
        if (_command != playCommand && !_playAfterSeek)
            _dispatchNextImage = false;
        // The first picture after an open or a seek: the sound waits until
        // it is shown, unless the display does not show it.
        if (hostTime && _soundHeldUntil != 0 && !_holdPictureTaken.exchange(true))
            _soundHeldUntil = _displayShowsPictures ? now + longestFirstPictureWait : 0;
    } else if (_command == noCommand)
        clock.holdAt(now, _currentTime);
    if (now < 0)
        clock.stop();
    _movieClock = clock;
    return picture;
}
