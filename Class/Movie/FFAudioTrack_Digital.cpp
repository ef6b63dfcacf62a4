// The pass-through output of FFAudioTrack: AC-3 and DTS frames wrapped into
// IEC 61937 bursts on the command thread, queued in device blocks, and the
// digital sink's render callback.
#include "Movie/FFAudioTrack.h"

#include "Movie/DigitalAudioRender.h"
#include "Movie/Iec61937Burst.h"
#include "Platform/FatalAssert.h"
#include "Platform/SystemLog.h"

#include <algorithm>

bool FFAudioTrack::initDigitalAudio(int *errorCode, const std::function<bool()> &untilDeviceFree)
{
    // A pass-through output takes its device alone.
    if (!untilDeviceFree())
        return false;
    // The sink looks the default device up each time, so that a device
    // changed since the last set-up is the one used.
    _digitalSink = _host->makeDigitalAudioSink();
    const bool dts = _stream->codecpar->codec_id == AV_CODEC_ID_DTS;
    const DigitalAudioSink::Format format{codecContext()->sample_rate,
                                          dts ? DigitalAudioSink::Encoding::Dts : DigitalAudioSink::Encoding::Ac3};
    if (format.sampleRate <= 0 ||
        !_digitalSink->open(format, [this](uint8_t *buffer, size_t bytes, uint64_t hostTime) {
            nextDigitalAudio(buffer, bytes, hostTime);
        })) {
        zLog("digital audio output: no pass-through output for stream %d (%d Hz); the track is disabled",
             _streamIndex, format.sampleRate);
        _digitalSink.reset();
        *errorCode = outputErrorCode;
        return false;
    }
    ++passThroughOutputs;
    _bigEndian = _digitalSink->bigEndian();
    return true;
}

void FFAudioTrack::cleanupDigitalAudio()
{
    if (_digitalSink) {
        _digitalSink->close();
        _digitalSink.reset();
        --passThroughOutputs;
    }
    _rawDataQueue->clear();
    _running = false;
}

void FFAudioTrack::startDigitalAudio()
{
    _running = true;
    const bool started = _digitalSink->start();
    Z_ASSERT(started);
}

void FFAudioTrack::stopDigitalAudio()
{
    _digitalSink->stop();
}

void FFAudioTrack::putDigitalAudioPacket(AVPacket *packet)
{
    if (isFlushPacket(packet)) {
        avcodec_flush_buffers(codecContext());
        return;
    }
    if (isEndOfStreamPacket(packet))
        return;
    // Bursts cannot be stretched: at another rate the output stays silent.
    if (_queuedRate != 1) {
        av_packet_unref(packet);
        return;
    }
    if (_stream->codecpar->codec_id == AV_CODEC_ID_DTS)
        enqueueDtsData(packet);
    else
        enqueueAc3Data(packet);
    av_packet_unref(packet);
}

void FFAudioTrack::enqueueAc3Data(AVPacket *packet)
{
    uint8_t burst[Iec61937::ac3BurstBytes];
    enqueueBurst(burst, Iec61937::packAc3(packet->data, size_t(packet->size), _bigEndian, burst), packet);
}

void FFAudioTrack::enqueueDtsData(AVPacket *packet)
{
    uint8_t burst[Iec61937::dtsBurstBytes];
    enqueueBurst(burst, Iec61937::packDts(packet->data, size_t(packet->size), _bigEndian, burst), packet);
}

void FFAudioTrack::enqueueBurst(const uint8_t *burst, size_t size, const AVPacket *packet)
{
    if (size == 0) {
        // No burst carries this frame: it is left out and the stream goes on.
        ++_droppedFrames;
        zLogDebug("digital audio output: a frame of %d bytes does not fit a burst; dropped", packet->size);
        return;
    }
    const int64_t stamp = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
    const double time = stamp != AV_NOPTS_VALUE ? double(stamp) * PTS_TO_SEC - _startTime : _nextDecodedTime.load();
    // While the queue is full the command thread waits about a block's time.
    const auto block = std::chrono::duration<double>(double(AudioRawDataQueue::blockBytes) / 4 /
                                                     std::max(codecContext()->sample_rate, 1));
    while (!_rawDataQueue->putData(burst, uint32_t(size), time)) {
        waitUntil([&] { return !_rawDataQueue->isFull(); }, block);
        if (_host->quitRequested() || !_enabled || _host->reservedCommand() == FFTrackHost::seekCommand)
            return;
    }
}

void FFAudioTrack::clearDigitalDataQueue()
{
    _rawDataQueue->clear();
    _nextDecodedTime = 0;
}

void FFAudioTrack::nextDigitalAudio(uint8_t *buffer, size_t bytes, uint64_t hostTime)
{
    // Raised before the movie's state is read: a seek waits for it to drop
    // before it clears the queue.
    _dataPoppingStarted = true;
    double clock = 0;
    const bool mayPlay = outputMayPlay(hostTime, &clock);
    const DigitalRenderResult result =
        renderDigitalAudio(*_rawDataQueue, mayPlay, clock,
                           _host->muted() || _rawDataQueue->current() >= _host->soundMutedFrom(), buffer, bytes);
    _nextDecodedTime = _rawDataQueue->current();
    if (result.played)
        _host->audioTrackHeard(*this, MovieClock::hostSeconds(hostTime), clock + result.correction);
    endDataPopping();
}
