#include "Movie/FFVideoTrack.h"

#include "Movie/ZMovie_FFMPEG.h"
#include "Platform/FatalAssert.h"

#include <chrono>

namespace {

constexpr auto idleWait = std::chrono::milliseconds(10);

}

FFVideoTrack::~FFVideoTrack()
{
    Z_ASSERT(!_decodeThread.joinable());
}

bool FFVideoTrack::initTrack(int *errorCode, int videoQueueCapacity, bool useFastDecoding)
{
    _enabled = false;
    _running = false;
    AVCodecContext *context = codecContext();
    const int width = context->coded_width, height = context->coded_height;
    if (useFastDecoding)
        context->flags2 |= AV_CODEC_FLAG2_FAST;
    if (!FFTrack::initTrack(errorCode))
        return false;
    _frame.reset(av_frame_alloc());
    _packet.reset(av_packet_alloc());
    _imageQueue = ImageQueue::create(unsigned(videoQueueCapacity), width, height);
    if (!_frame || !_packet || !_imageQueue) {
        *errorCode = 13;
        return false;
    }
    _scalerContext.reset(sws_getContext(width, height, context->pix_fmt, width, height,
                                        AV_PIX_FMT_UYVY422, SWS_FAST_BILINEAR, nullptr, nullptr,
                                        nullptr));
    if (!_scalerContext) {
        *errorCode = 14;
        return false;
    }
    _scalerWidth = width;
    _scalerHeight = height;
    _scalerFormat = context->pix_fmt;
    _packetQueue = std::make_unique<PacketQueue>(packetQueueCapacity);
    _decodeStarted = false;
    _running = true;
    _decodeThread = std::thread(&FFVideoTrack::decodeThreadFunc, this);
    return true;
}

void FFVideoTrack::quit()
{
    if (_decodeThread.joinable())
        _decodeThread.join();
}

void FFVideoTrack::cleanupTrack()
{
    Z_ASSERT(!_running);
    _scalerContext.reset();
    _frame.reset();
    _packet.reset();
    _imageQueue.reset();
    _packetQueue.reset();
    FFTrack::cleanupTrack();
}

bool FFVideoTrack::isIndexComplete() const
{
    const int entries = avformat_index_get_entries_count(_stream);
    return entries == _stream->nb_frames || entries > 128;
}

bool FFVideoTrack::hasShownEnd()
{
    if (!_endOfStream)
        return false;
    {
        std::lock_guard lock(_imageQueue->mutex());
        if (!_imageQueue->isEmpty())
            return false;
    }
    // A hand-out in progress may still be posting its notification.
    return !_dataPoppingStarted;
}

void FFVideoTrack::putPacket(AVPacket *packet)
{
    if (packet->buf == nullptr && !isFlushPacket(packet) && !isEndOfStreamPacket(packet) &&
        av_packet_make_refcounted(packet) < 0) {
        av_packet_unref(packet);
        return;
    }
    if (!_packetQueue->putPacket(packet))
        av_packet_unref(packet);
}

void FFVideoTrack::clearQueue()
{
    _packetQueue->clear();
    _packetQueue->putPacket(flushPacket());
    _imageQueue->clear();
    // The decode thread is held by the play lock; the flush marker resets the
    // decoder itself before anything new is sent.
    _decoderHasFrames = false;
    _endOfStream = false;
}

std::optional<double> FFVideoTrack::decodePacket()
{
    AVCodecContext *context = codecContext();
    if (!_decoderHasFrames) {
        AVPacket *packet = _packet.get();
        if (!_packetQueue->getPacket(packet))
            return std::nullopt;
        if (isFlushPacket(packet)) {
            avcodec_flush_buffers(context);
            return std::nullopt;
        }
        if (isEndOfStreamPacket(packet)) {
            // Drain: the decoder gives up the pictures it still holds.
            avcodec_send_packet(context, nullptr);
        } else if (packet->stream_index != _streamIndex) {
            av_packet_unref(packet);
            return std::nullopt;
        } else {
            const int sent = avcodec_send_packet(context, packet);
            av_packet_unref(packet);
            _endOfStream = false;
            if (sent < 0)
                return std::nullopt;
        }
        _decoderHasFrames = true;
    }
    const int received = avcodec_receive_frame(context, _frame.get());
    if (received == AVERROR_EOF) {
        _decoderHasFrames = false;
        avcodec_flush_buffers(context);
        _endOfStream = true;
        return std::nullopt;
    }
    if (received < 0) {
        // Wants more data, or a broken picture that is skipped.
        _decoderHasFrames = false;
        return std::nullopt;
    }
    int64_t stamp = _frame->best_effort_timestamp;
    if (stamp == AV_NOPTS_VALUE)
        stamp = 0;
    return double(stamp) * av_q2d(_stream->time_base) - _startTime;
}

bool FFVideoTrack::convertImage(ZPicture &destination)
{
    const AVFrame *frame = _frame.get();
    // The picture size or format may change within a file: the converter
    // must read only what the frame holds.
    if (frame->width != _scalerWidth || frame->height != _scalerHeight ||
        frame->format != _scalerFormat) {
        SwsContext *scaler = sws_getCachedContext(
            _scalerContext.release(), frame->width, frame->height, AVPixelFormat(frame->format),
            destination.width, destination.height, AV_PIX_FMT_UYVY422, SWS_FAST_BILINEAR, nullptr,
            nullptr, nullptr);
        _scalerContext.reset(scaler);
        _scalerWidth = scaler ? frame->width : 0;
        _scalerHeight = scaler ? frame->height : 0;
        _scalerFormat = scaler ? frame->format : AV_PIX_FMT_NONE;
        if (!scaler)
            return false;
    }
    uint8_t *planes[4] = {destination.data, nullptr, nullptr, nullptr};
    const int strides[4] = {destination.stride, 0, 0, 0};
    const int rows = sws_scale(_scalerContext.get(), frame->data, frame->linesize, 0,
                               frame->height, planes, strides);
    return rows > 0;
}

void FFVideoTrack::decodeThreadFunc()
{
    while (!_movie->quitRequested()) {
        _decodeStarted = true;
        if (_movie->isPlayLocked() || !_movie->canDecodeVideo()) {
            _decodeStarted = false;
            std::this_thread::sleep_for(idleWait);
            continue;
        }
        if (!_imageQueue->waitForRoom(maxQueuedPictures(), std::chrono::milliseconds(0))) {
            _decodeStarted = false;
            _imageQueue->waitForRoom(maxQueuedPictures(), idleWait);
            continue;
        }
        if (!_decoderHasFrames && _packetQueue->isEmpty()) {
            _decodeStarted = false;
            _packetQueue->waitForPacket(idleWait);
            continue;
        }
        const std::optional<double> time = decodePacket();
        if (time && convertImage(*_imageQueue->back())) {
            {
                std::lock_guard lock(_imageQueue->mutex());
                _imageQueue->enqueue(*time);
            }
            _movie->videoTrackDecodedTime(*this, *time);
        }
        _decodeStarted = false;
    }
    _running = false;
}

bool FFVideoTrack::isNewImageAvailable(double now, double &hostTime0point) const
{
    if (_imageQueue->isEmpty())
        return false;
    if (now < 0)
        return true;
    double clock = now - hostTime0point;
    const double time = _imageQueue->time();
    if (time > clock + 0.5 || clock > time + 0.5) {
        // After a seek, a pause or a stall the clock jumps to the picture.
        hostTime0point = now - time;
        clock = time;
    }
    return clock >= time;
}

ZPictureRef FFVideoTrack::nextImage(double now, std::atomic<double> &currentTime,
                                    double &hostTime0point)
{
    _dataPoppingStarted = true;
    if (_movie->isPlayLocked()) {
        _dataPoppingStarted = false;
        return nullptr;
    }
    ZPictureRef picture;
    {
        std::lock_guard lock(_imageQueue->mutex());
        while (isNewImageAvailable(now, hostTime0point)) {
            picture = _imageQueue->front();
            currentTime = picture->time;
            if (now < 0)
                break;
            _imageQueue->dequeue();
            _movie->postNotification(ZMovieCurrentTimeNotification);
        }
    }
    _dataPoppingStarted = false;
    return picture;
}
