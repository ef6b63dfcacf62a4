// The playback machinery of the FFmpeg engine: the command thread, reading,
// seeking, play and pause, the play lock and the display's picture choice.
//
// Times are seconds of the stream: a time stamp times the stream's time base,
// less the stream's start time, so every file starts at 0 whatever its
// container's first time stamp.
#include "Movie/ZMovie_FFMPEG.h"

#include "Movie/FFAudioTrack.h"
#include "Movie/FFVideoTrack.h"
#include "Platform/SystemLog.h"

#include <chrono>
#include <cmath>

namespace {

void sleepSeconds(double seconds)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

}

void ZMovie_FFmpeg::initPlayback()
{
    _quitRequested = false;
    _fileEnded = false;
    _movieEndNotificationPosted = false;
    _dispatchPacket = false;
    _command = _reservedCommand = noCommand;
    _playLocked = false;
    _rate = 1;
    _playAfterSeek = false;
    _currentTime = 0;
    _hostTime0point = 0;
    _running = true;
    _commandThread = std::thread(&ZMovie_FFmpeg::playThreadFunc, this);
}

void ZMovie_FFmpeg::cleanupPlayback()
{
    _commandLock.lock();
    _reservedCommand = noCommand;
    _commandLock.unlockWithCondition(1);
    if (_commandThread.joinable())
        _commandThread.join();
    for (FFVideoTrack *track : _ffVideoTracks)
        track->quit();
    for (FFAudioTrack *track : _ffAudioTracks)
        track->quit();
}

void ZMovie_FFmpeg::reserveCommand(int command)
{
    _commandLock.lock();
    _reservedCommand = command;
    _commandLock.unlockWithCondition(1);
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
    _reservedSeekTime = 0;
    reserveCommand(seekCommand);
}

void ZMovie_FFmpeg::gotoEnd()
{
    _reservedSeekTime = _duration;
    reserveCommand(seekCommand);
}

void ZMovie_FFmpeg::gotoTime(float time)
{
    if (_command == seekCommand) {
        const float second = std::trunc(time);
        if (second == std::trunc(_reservedSeekTime.load()) || second == std::trunc(_seekTime.load()))
            return;
    }
    _reservedSeekTime = time;
    reserveCommand(seekCommand);
}

void ZMovie_FFmpeg::seekByTime(float delta)
{
    gotoTime(std::max(0.0f, float(_lastDecodedTime + delta)));
}

bool ZMovie_FFmpeg::canDecodeVideo() const
{
    return _dispatchPacket && (_command != seekCommand || !_seekComplete);
}

void ZMovie_FFmpeg::videoTrackDecodedTime(FFVideoTrack &track, double time)
{
    if (&track != _mainVideoTrack)
        return;
    if (_command == seekCommand)
        _seekComplete = true;
    postNotification(ZMovieCurrentTimeNotification);
    _lastDecodedTime = time;
}

void ZMovie_FFmpeg::audioTrackAvFineTuningTime(FFAudioTrack &track, double time)
{
    if (&track == _mainAudioTrack)
        _avFineTuningTime = time;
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
    while (!_quitRequested) {
        _commandLock.lockWhenCondition(1);
        _command = _reservedCommand.exchange(noCommand);
        _commandLock.unlockWithCondition(0);
        const int command = _command;

        if (command == playCommand) {
            if (_currentTime == _duration) {
                // Played to the end: start again from the beginning.
                _reservedSeekTime = 0;
                _playAfterSeek = false;
                _command = seekCommand;
                seekFunc();
                _command = playCommand;
            }
            postNotification(ZMovieRateChangeNotification);
        }
        switch (command) {
        case stepBackwardCommand: stepBackwardFunc(); break;
        case stepForwardCommand: stepForwardFunc(); break;
        case seekCommand: seekFunc(); break;
        case playCommand: playFunc(); break;
        case pauseCommand: pauseFunc(); break;
        default: break;
        }
        _command = noCommand;

        if (command == playCommand) {
            if (_reservedCommand == pauseCommand) {
                postNotification(ZMovieRateChangeNotification);
            } else if (_reservedCommand == noCommand && !_quitRequested) {
                _currentTime = double(_duration);
                _movieEndNotificationPosted = true;
                postNotification(ZMovieCurrentTimeNotification);
                postNotification(ZMovieEndNotification);
            }
        }
        if (_fileEnded && !_movieEndNotificationPosted) {
            _movieEndNotificationPosted = true;
            postNotification(ZMovieEndNotification);
        }
    }
    _running = false;
}

void ZMovie_FFmpeg::playFunc()
{
    _movieEndNotificationPosted = false;
    _playAfterSeek = _dispatchPacket = _dispatchNextImage = true;
    if (_quitRequested)
        return;
    FFVideoTrack *track = enabledVideoTrack();
    while (_reservedCommand == noCommand) {
        track = enabledVideoTrack();
        if (!track->isQueueFull()) {
            if (!readFrame()) {
                if (_quitRequested)
                    return;
                break;
            }
        } else {
            sleepSeconds(0.01);
        }
        if (_quitRequested)
            return;
    }
    waitForVideoTrackFinished(*track);
}

void ZMovie_FFmpeg::waitForVideoTrackFinished(FFVideoTrack &track)
{
    while (!_quitRequested && _reservedCommand == noCommand && !track.hasShownEnd()) {
        // Looks again every 0.1 s, and at once when a command comes.
        if (_commandLock.lockWhenCondition(1, 0.1))
            _commandLock.unlockWithCondition(1);
    }
}

void ZMovie_FFmpeg::pauseFunc()
{
    _dispatchPacket = _playAfterSeek = _dispatchNextImage = false;
}

bool ZMovie_FFmpeg::readFrame()
{
    for (FFVideoTrack *track : _ffVideoTracks)
        if (track->isQueueFull())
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

void ZMovie_FFmpeg::seekFunc()
{
    _fileEnded = false;
    _movieEndNotificationPosted = false;
    float seekTime = _reservedSeekTime;
    if (_indexedDuration < _duration && seekTime > _indexedDuration)
        seekTime = _indexedDuration;
    _seekTime = seekTime;

    lockPlay();
    clearAVData();
    unlockPlay();
    _dispatchNextImage = true;
    if (seekTime > _duration) {
        _fileEnded = true;
        return;
    }

    FFVideoTrack *track = enabledVideoTrack();
    const AVStream *stream = track->stream();
    const int64_t streamStart = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
    const int64_t target =
        av_rescale_q(int64_t(seekTime * 1000000.0f), AVRational{1, 1000000}, stream->time_base) +
        streamStart;
    const int flags = seekTime <= _lastDecodedTime ? AVSEEK_FLAG_BACKWARD : 0;
    int result;
    {
        std::lock_guard lock(_frameReadMutex);
        result = av_seek_frame(_formatContext.get(), track->streamIndex(), target, flags);
    }
    if (result < 0) {
        _fileEnded = true;
        return;
    }

    // Cleared before packets flow, so the first picture's report is not lost.
    _seekComplete = false;
    _dispatchPacket = true;
    while (!_quitRequested && !_seekComplete) {
        if (track->isQueueFull()) {
            sleepSeconds(0.01);
        } else if (!readFrame()) {
            // The whole rest of the file is queued: the first picture still
            // has to come before decoding stops again.
            while (!_quitRequested && !_seekComplete && !track->isDecoderAtEnd() &&
                   _reservedCommand == noCommand)
                sleepSeconds(0.001);
            break;
        }
    }
    _dispatchPacket = false;
    _seekComplete = false;
    if (_playAfterSeek && _reservedCommand == noCommand) {
        setRate(_rate);
        sleepSeconds(0.03);
    }
}

void ZMovie_FFmpeg::lockPlay()
{
    _playLocked = true;
    for (FFVideoTrack *track : _ffVideoTracks)
        while (track->isDecodeStarted() || track->isDataPoppingStarted())
            sleepSeconds(0.001);
    for (FFAudioTrack *track : _ffAudioTracks)
        while (track->isDataPoppingStarted())
            sleepSeconds(0.001);
}

void ZMovie_FFmpeg::clearAVData()
{
    for (FFVideoTrack *track : _ffVideoTracks)
        track->clearQueue();
    for (FFAudioTrack *track : _ffAudioTracks)
        if (track->isEnabled())
            track->clearQueue();
}

ZPictureRef ZMovie_FFmpeg::nextImage(std::optional<uint64_t> hostTime)
{
    zLogDebug("nextImage _currentTime: %f", _currentTime.load());
    const double now = hostTime ? double(*hostTime) / _hostTimeFreq : -1;
    std::lock_guard lock(_trackMutex);
    if (!_mainVideoTrack)
        return nullptr;
    if (!_dispatchNextImage) {
        // Paused or idle: the clock is held at the last shown picture.
        _hostTime0point = hostTime ? now - _currentTime : 0;
        return nullptr;
    }
    double zeroPoint = _hostTime0point;
    ZPictureRef picture = enabledVideoTrack()->nextImage(now, _currentTime, zeroPoint);
    if (picture)
        zeroPoint -= _avFineTuningTime;
    else if (_command == noCommand)
        zeroPoint = now - _currentTime;
    if (now < 0)
        zeroPoint = 0;
    _hostTime0point = zeroPoint;
    return picture;
}
