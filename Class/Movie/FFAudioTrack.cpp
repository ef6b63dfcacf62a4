/*
 * Holds the part of an audio track common to both output modes, and hands each step to the analog
 * or the digital half by the mode that initTrack() fixes. initTrack() also makes that mode's
 * queue, so packets can be taken before an output exists. The output is set up by prepareAudio(),
 * or else by startAudio(), which starts it; stopAudio() closes it in either state.
 */
#include "Movie/FFAudioTrack.h"

#include "Platform/FatalAssert.h"

#include <utility>

FFAudioTrack::FFAudioTrack(AVStream *stream, int streamIndex) : FFTrack(stream, streamIndex) {}

FFAudioTrack::~FFAudioTrack() = default;

bool FFAudioTrack::initTrack(int *errorCode, bool passThrough)
{
    PTS_TO_SEC = av_q2d(_stream->time_base);
    _passThrough = passThrough;
    _enabled = false;
    _running = false;
    _decodedFrame.reset(av_frame_alloc());
    Z_ASSERT(_decodedFrame);
    if (!FFTrack::initTrack(errorCode))
        return false;
    if (!_passThrough) {
        // A stream without a sample rate or channel count cannot be played.
        const AVCodecContext *context = codecContext();
        if (!_converter.open(context->sample_rate, context->ch_layout.nb_channels)) {
            *errorCode = outputErrorCode;
            setFailed();
            return false;
        }
        _dataQueue = std::make_unique<AudioDataQueue>(dataQueueCapacity);
        // Set for play rate 1. clearAnalogDataQueue() divides this by the tempo's rate, so at rate
        // 2 a second of movie time takes half the bytes.
        _dataQueue->setBitRate(_converter.bytesPerSecond());
        _tempo.open(_converter.sampleRate(), _converter.channels(), 1);
    } else {
        _rawDataQueue = std::make_unique<AudioRawDataQueue>(rawDataQueueCapacity);
    }
    return true;
}

void FFAudioTrack::cleanupTrack()
{
    FFTrack::cleanupTrack();
    _decodedFrame.reset();
}

void FFAudioTrack::quit()
{
    stopAudio();
}

bool FFAudioTrack::isAc3Dts() const
{
    const AVCodecID codec = _stream->codecpar->codec_id;
    return codec == AV_CODEC_ID_AC3 || codec == AV_CODEC_ID_DTS;
}

bool FFAudioTrack::initOutput(const std::function<bool()> &untilDeviceFree)
{
    int errorCode = 0;
    return _passThrough ? initDigitalAudio(&errorCode, untilDeviceFree) : initAnalogAudio(&errorCode, untilDeviceFree);
}

void FFAudioTrack::prepareAudio(const std::function<bool()> &untilDeviceFree)
{
    if (!_running && !_prepared)
        _prepared = initOutput(untilDeviceFree);
    // A call that finds the output running or already prepared counts as no failure.
    _preparationFailed = !_prepared && !_running;
}

void FFAudioTrack::startAudio()
{
    if (_running)
        return;
    // A device the preparation did not find is not looked for again on the
    // main thread (ALSA gives up on a missing card only after long).
    if (std::exchange(_preparationFailed, false)) {
        // The exchange has used the failure up, so a later startAudio() tries the set-up itself.
        _enabled = false;
        return;
    }
    // Set before _prepared is cleared, so that hasOutput() holds through the hand-over; a failed
    // set-up takes it back.
    _running = true;
    // On the main thread the device is taken as it is.
    if (!std::exchange(_prepared, false) && !initOutput([] { return true; })) {
        _enabled = false;
        _running = false;
        return;
    }
    if (_passThrough)
        startDigitalAudio();
    else
        startAnalogAudio();
}

void FFAudioTrack::stopAudio()
{
    _preparationFailed = false;
    if (_running && _passThrough) {
        stopDigitalAudio();
        cleanupDigitalAudio();
    } else if (_running) {
        // Stopping comes first, since the cleanup destroys the sink that stopAnalogAudio() calls.
        stopAnalogAudio();
        cleanupAnalogAudio();
    } else if (std::exchange(_prepared, false)) {
        if (_passThrough)
            cleanupDigitalAudio();
        else
            cleanupAnalogAudio();
    }
    Z_ASSERT(!_running);
}

void FFAudioTrack::putPacket(AVPacket *packet)
{
    if (_passThrough)
        putDigitalAudioPacket(packet);
    else
        decodePacket(packet);
}

void FFAudioTrack::clearQueue(double firstWanted, double rate)
{
    if (_passThrough) {
        _queuedRate = rate;
        clearDigitalDataQueue();
    } else {
        clearAnalogDataQueue(firstWanted, rate);
    }
}

bool FFAudioTrack::outputMayPlay(uint64_t hostTime, double *clock) const
{
    const FFTrackHost &movie = *_host;
    // One copy of the clock serves both the time and isRunning(), so the two agree.
    const MovieClock movieClock = movie.movieClock();
    *clock = movieClock.timeAt(MovieClock::hostSeconds(hostTime));
    // A reserved command silences the output even while the current command is still play. *clock
    // is set whatever the answer.
    return _enabled && !movie.quitRequested() && movie.reservedCommand() == FFTrackHost::noCommand &&
           !movie.isPlayLocked() && movie.command() == FFTrackHost::playCommand && movieClock.isRunning();
}
