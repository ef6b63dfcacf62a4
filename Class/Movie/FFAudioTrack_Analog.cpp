// The analog output of FFAudioTrack: decoding on the command thread, the
// sample queue, and the audio sink's render callback.
#include "Movie/FFAudioTrack.h"

#include "Movie/AnalogAudioRender.h"
#include "Platform/FatalAssert.h"
#include "Platform/SystemLog.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

bool FFAudioTrack::initAudioUnit()
{
    const AudioSink::Format format{_converter.sampleRate(), _converter.channels()};
    if (_audioUnit->open(format, [this](float *samples, int frames, uint64_t hostTime) {
            nextAudio(samples, frames, hostTime);
        }))
        return true;
    _audioUnit.reset();
    return false;
}

bool FFAudioTrack::initAnalogAudio(int *errorCode, const std::function<bool()> &untilDeviceFree)
{
    _audioUnit = _host->makeAudioSink();
    // A movie closed while its output waited for the device gets none.
    if ((passThroughOutputs > 0 || !_audioUnit->opensBesideOthers()) && !untilDeviceFree()) {
        _audioUnit.reset();
        *errorCode = outputErrorCode;
        return false;
    }
    if (!initAudioUnit()) {
        zLog("audio output: no output for stream %d (%d Hz, %d channels); the track is disabled",
             _streamIndex, _converter.sampleRate(), _converter.channels());
        *errorCode = outputErrorCode;
        return false;
    }
    _nextDecodedTime = 0;
    return true;
}

void FFAudioTrack::cleanupAnalogAudio()
{
    if (_audioUnit) {
        _audioUnit->close();
        _audioUnit.reset();
    }
    _dataQueue->clear();
    _running = false;
}

void FFAudioTrack::startAnalogAudio()
{
    _running = true;
    // An open sink that does not start is a programming error.
    const bool started = _audioUnit->start();
    Z_ASSERT(started);
}

void FFAudioTrack::stopAnalogAudio()
{
    _audioUnit->stop();
}

void FFAudioTrack::decodePacket(AVPacket *packet)
{
    if (isFlushPacket(packet)) {
        resetDecoder();
        return;
    }
    // At the end of the file the decoder gives up the samples it holds back.
    const bool ending = isEndOfStreamPacket(packet);
    AVCodecContext *context = codecContext();
    // A packet the decoder refuses ends here, as does a frame it cannot
    // decode; the frames it gave before stay queued.
    if (avcodec_send_packet(context, ending ? nullptr : packet) >= 0) {
        bool firstFrame = true;
        while (avcodec_receive_frame(context, _decodedFrame.get()) >= 0) {
            const AudioSampleConverter::Samples samples = _converter.convert(_decodedFrame.get());
            av_frame_unref(_decodedFrame.get());
            if (samples.size == 0)
                continue;
            int64_t pts = _nextAudioPts;
            if (firstFrame && !ending && packet->dts != AV_NOPTS_VALUE)
                pts = packet->dts;
            firstFrame = false;
            queueSamples(samples.data, samples.size, pts);
        }
    }
    if (ending && _tempo.rate() == _queuedRate)
        queueStretched(_tempo.drain());
    if (!ending)
        av_packet_unref(packet);
}

void FFAudioTrack::queueSamples(const uint8_t *samples, uint32_t size, int64_t pts)
{
    if (_tempo.rate() != _queuedRate)
        return; // no stretch to the rate played: no sound
    const double bytesPerSecond = _converter.bytesPerSecond();
    uint32_t offset = 0;
    // After a seek, the samples before its target are dropped, in whole frames.
    const double late = _firstWanted - (double(pts) * PTS_TO_SEC - _startTime);
    if (late > 0) {
        const uint32_t frameBytes = uint32_t(_converter.channels()) * 2;
        offset = std::min(size, uint32_t(late * bytesPerSecond) / frameBytes * frameBytes);
        pts += int64_t(offset / bytesPerSecond / PTS_TO_SEC);
        _nextAudioPts = pts;
        if (offset == size)
            return;
    }
    _firstWanted = -std::numeric_limits<double>::infinity();
    const double time = double(pts) * PTS_TO_SEC - _startTime;
    const uint32_t kept = size - offset;
    _nextAudioPts = pts + int64_t(kept / bytesPerSecond / PTS_TO_SEC);
    if (!_tempo.stretches()) {
        queueTimed(samples + offset, kept, time);
        return;
    }
    // The stretched sound runs on from where it stands; a gap in the
    // stream's times moves it by as much.
    constexpr double largestInputGap = 0.05;
    if (std::isnan(_stretchedTime))
        _stretchedTime = time;
    else if (std::fabs(time - _stretchInputEnd) > largestInputGap)
        _stretchedTime += time - _stretchInputEnd;
    _stretchInputEnd = time + kept / bytesPerSecond;
    queueStretched(_tempo.stretch(samples + offset, kept));
}

void FFAudioTrack::queueStretched(const AudioTempo::Samples &samples)
{
    if (samples.size == 0)
        return;
    const double time = _stretchedTime;
    _stretchedTime = time + samples.size / _dataQueue->bitRate();
    queueTimed(samples.data, samples.size, time);
}

void FFAudioTrack::queueTimed(const uint8_t *samples, uint32_t size, double time)
{
    // Bytes a second of movie time: fewer than the output plays in a second
    // when the sound is stretched to a faster rate.
    const double bytesPerMovieSecond = _dataQueue->bitRate();
    for (uint32_t offset = 0; offset < size;) {
        // Pieces of at most maxChunkBytes, each starting where the one before ended.
        const uint32_t piece = std::min(size - offset, maxChunkBytes);
        waitForRoom(piece);
        _dataQueue->putData(samples + offset, piece, time + offset / bytesPerMovieSecond);
        offset += piece;
    }
}

void FFAudioTrack::waitForRoom(uint32_t bytes)
{
    const auto drain = std::chrono::duration<double>(double(bytes) / _converter.bytesPerSecond());
    waitUntil([&] { return _dataQueue->freeSize() >= bytes; }, drain);
}

void FFAudioTrack::waitUntil(const std::function<bool()> &hasRoom, std::chrono::duration<double> drain)
{
    // The output takes data without waking anyone (it must not wait on a
    // lock): the wait lasts until that much should have played, or ends at
    // once on a quit or a seek.
    const auto done = [&] {
        return _host->quitRequested() || !_enabled || hasRoom() ||
               _host->reservedCommand() == FFTrackHost::seekCommand;
    };
    while (!done())
        _host->commandSignal().waitUntil(done, drain);
}

void FFAudioTrack::resetDecoder()
{
    avcodec_flush_buffers(codecContext());
    _converter.reset();
    _tempo.reset();
    _stretchedTime = std::numeric_limits<double>::quiet_NaN();
}

void FFAudioTrack::clearAnalogDataQueue(double firstWanted, double rate)
{
    _firstWanted = firstWanted;
    _dataQueue->clear();
    if (rate != _tempo.rate())
        _tempo.open(_converter.sampleRate(), _converter.channels(), rate);
    _queuedRate = rate;
    _dataQueue->setBitRate(_converter.bytesPerSecond() / _tempo.rate());
    resetDecoder();
    _nextDecodedTime = 0;
}

void FFAudioTrack::nextAudio(float *samples, int frames, uint64_t hostTime)
{
    // Raised before the movie's state is read: a seek waits for it to drop
    // before it clears the queue.
    _dataPoppingStarted = true;
    double clock = 0;
    const bool mayPlay = outputMayPlay(hostTime, &clock);
    const float gain = _host->muted() ? 0.0f : _volume.load();
    const AnalogRenderResult result =
        renderAnalogAudio(*_dataQueue, mayPlay, clock, gain, samples, frames, _converter.channels(),
                          _host->soundMutedFrom());
    _nextDecodedTime = result.nextDecodedTime;
    if (result.played)
        _host->audioTrackHeard(*this, MovieClock::hostSeconds(hostTime), clock + result.correction);
    endDataPopping();
}
