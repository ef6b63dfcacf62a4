#include "Movie/FFVideoTrack.h"

#include "Movie/ZMovie.h"
#include "Platform/FatalAssert.h"

#include <chrono>
#include <pthread.h>

namespace {

// A stream whose pixel format the probe could not learn gets it from its
// first picture, read at opening from at most this many packets.
constexpr int maxPacketsForFirstPicture = 300;

bool isJpegFormat(int format)
{
    return format == AV_PIX_FMT_YUVJ420P || format == AV_PIX_FMT_YUVJ422P || format == AV_PIX_FMT_YUVJ444P ||
           format == AV_PIX_FMT_YUVJ440P || format == AV_PIX_FMT_YUVJ411P;
}

}

PictureColors FFVideoTrack::colorsOf(const AVFrame &frame)
{
    PictureColors colors;
    colors.fullRange = frame.color_range == AVCOL_RANGE_JPEG || isJpegFormat(frame.format);
    colors.chromaCentred = frame.chroma_location == AVCHROMA_LOC_CENTER || frame.chroma_location == AVCHROMA_LOC_TOP ||
                           frame.chroma_location == AVCHROMA_LOC_BOTTOM ||
                           (frame.chroma_location == AVCHROMA_LOC_UNSPECIFIED && isJpegFormat(frame.format));
    switch (frame.colorspace) {
    case AVCOL_SPC_BT709:
        colors.matrix = PictureColors::Matrix::BT709;
        break;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M:
    case AVCOL_SPC_FCC:
        colors.matrix = PictureColors::Matrix::BT601;
        break;
    default:
        // Full-range pictures that name no matrix are JPEG's, which is BT.601.
        if (colors.fullRange)
            colors.matrix = PictureColors::Matrix::BT601;
        break;
    }
    return colors;
}

FFVideoTrack::~FFVideoTrack()
{
    Z_ASSERT(!_decodeThread.joinable() && !_prepareThread.joinable());
    // The decoder goes before the pool it takes its pictures from.
    cleanupContext();
}

bool FFVideoTrack::initTrack(int *errorCode, int videoQueueCapacity, bool useFastDecoding,
                             AVFormatContext *formatContext, bool shownFirst)
{
    _enabled = false;
    _running = false;
    AVCodecContext *context = codecContext();
    const int width = context->coded_width, height = context->coded_height;
    if (useFastDecoding)
        context->flags2 |= AV_CODEC_FLAG2_FAST;
    _picturePool = std::make_unique<DecoderPicturePool>();
    _picturePool->attach(context);
    if (!FFTrack::initTrack(errorCode))
        return false;
    const auto fail = [&](int code) {
        *errorCode = code;
        setFailed();
        return false;
    };
    _frame.reset(av_frame_alloc());
    _keptFrame.reset(av_frame_alloc());
    _packet.reset(av_packet_alloc());
    _imageQueue = ImageQueue::create(unsigned(videoQueueCapacity), width, height);
    if (!_frame || !_keptFrame || !_packet || !_imageQueue)
        return fail(13);
    // libswscale must never be asked for a converter from an unknown
    // format: such a stream gets its converter from its first picture.
    if (context->pix_fmt == AV_PIX_FMT_NONE && !decodeFirstPicture(formatContext))
        return fail(14);
    if (!makeConverter(width, height, AVPixelFormat(context->pix_fmt)))
        return fail(14);
    _packetQueue = std::make_unique<PacketQueue>(packetQueueCapacity);
    _packetQueue->setLowWaterSignal(packetQueueCapacity / 2, &_host->commandSignal());
    ThreadActivity *activity = _host->decodeActivity();
    _packetQueue->setActivity(activity);
    _imageQueue->setActivity(activity);
    if (activity)
        activity->threadStarted();
    _decodeStarted = false;
    _running = true;
    // A hidden camera's decoder, which may never be used, takes no memory
    // ahead.
    if (shownFirst)
        startPreparing();
    _decodeThread = std::thread(&FFVideoTrack::decodeThreadFunc, this);
    return true;
}

void FFVideoTrack::startPreparing()
{
    const int count = DecoderPicturePool::picturesNeeded(*codecContext());
    _picturePool->reserve(count);
    ThreadActivity *activity = _host->decodeActivity();
    if (activity)
        activity->threadStarted();
    _prepareThread = std::thread([this, count, activity] {
        pthread_setname_np(pthread_self(), "zmovie-prepare");
        // In the order they are first written: a play writes its first
        // picture's slot right after decoding it, a seek after decoding its
        // way to the target.
        _picturePool->prepare(1);
        _imageQueue->prepareFirstSlot();
        _picturePool->prepare(count);
        if (activity)
            activity->threadEnded();
    });
}

bool FFVideoTrack::makeConverter(int width, int height, AVPixelFormat format)
{
    if (format == AV_PIX_FMT_NONE || width <= 0 || height <= 0)
        return false;
    _scalerContext.reset(sws_getCachedContext(_scalerContext.release(), width, height, format,
                                              _imageQueue->width(), _imageQueue->height(),
                                              AV_PIX_FMT_UYVY422, SWS_FAST_BILINEAR, nullptr,
                                              nullptr, nullptr));
    _scalerWidth = _scalerContext ? width : 0;
    _scalerHeight = _scalerContext ? height : 0;
    _scalerFormat = _scalerContext ? format : AV_PIX_FMT_NONE;
    _scalerFullRange.reset();
    return bool(_scalerContext);
}

void FFVideoTrack::keepRange(bool fullRange)
{
    if (_scalerFullRange == fullRange)
        return;
    // The picture keeps its stream's range; the display reads it by the
    // picture's colours. (Y'CbCr to Y'CbCr: the matrix is not applied.)
    const int *coefficients = sws_getCoefficients(SWS_CS_DEFAULT);
    sws_setColorspaceDetails(_scalerContext.get(), coefficients, fullRange, coefficients, fullRange, 0, 1 << 16,
                             1 << 16);
    _scalerFullRange = fullRange;
}

bool FFVideoTrack::decodeFirstPicture(AVFormatContext *formatContext)
{
    AVCodecContext *context = codecContext();
    AVPacket *packet = _packet.get();
    bool decoded = false;
    for (int read = 0; !decoded && read < maxPacketsForFirstPicture; ++read) {
        const bool ended = av_read_frame(formatContext, packet) < 0;
        if (!ended && packet->stream_index != _streamIndex) {
            av_packet_unref(packet);
            continue;
        }
        avcodec_send_packet(context, ended ? nullptr : packet);
        av_packet_unref(packet);
        decoded = avcodec_receive_frame(context, _frame.get()) >= 0;
        if (ended)
            break;
    }
    if (decoded)
        context->pix_fmt = AVPixelFormat(_frame->format);
    av_frame_unref(_frame.get());
    avcodec_flush_buffers(context);
    // Back to the start for playing; a file that cannot go back still
    // plays from where it is.
    const int64_t start = _stream->start_time == AV_NOPTS_VALUE ? 0 : _stream->start_time;
    av_seek_frame(formatContext, _streamIndex, start, AVSEEK_FLAG_BACKWARD);
    return decoded;
}

void FFVideoTrack::wakeUp()
{
    _packetQueue->wakeWaiters();
    _imageQueue->wakeWaiters();
}

void FFVideoTrack::quit()
{
    if (_decodeThread.joinable())
        _decodeThread.join();
    if (_prepareThread.joinable())
        _prepareThread.join();
}

void FFVideoTrack::cleanupTrack()
{
    Z_ASSERT(!_running);
    _scalerContext.reset();
    _frame.reset();
    _keptFrame.reset();
    _packet.reset();
    _imageQueue.reset();
    _packetQueue.reset();
    FFTrack::cleanupTrack();
    // After the decoder: it takes its pictures from the pool until closed.
    _picturePool.reset();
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

void FFVideoTrack::clearQueue(const PictureTarget &target)
{
    _packetQueue->clear();
    _packetQueue->putPacket(flushPacket());
    _imageQueue->clear();
    // The decode thread is held by the play lock; the flush marker resets the
    // decoder itself before anything new is sent.
    _decoderHasFrames = false;
    _endOfStream = false;
    _target = target;
    forgetKeptPicture();
    _keptIsNext = false;
}

std::optional<double> FFVideoTrack::pictureForTarget(double time)
{
    if (!_target.isSet())
        return time;
    if (!_target.isReachedBy(time)) {
        // Passed over, but kept: the last one is shown when the stream ends
        // before the target, or when a step back reaches the picture after it.
        av_frame_unref(_keptFrame.get());
        av_frame_move_ref(_keptFrame.get(), _frame.get());
        _keptTime = time;
        _hasKeptFrame = true;
        return std::nullopt;
    }
    const bool before = _target.showsPictureBefore() && _hasKeptFrame;
    _target = PictureTarget::none();
    if (!before) {
        forgetKeptPicture();
        return time;
    }
    // The picture before this one is shown first; this one comes next.
    std::swap(_frame, _keptFrame);
    std::swap(_keptTime, time);
    _keptIsNext = true;
    return time;
}

bool FFVideoTrack::isPassedOver(const AVPacket &packet) const
{
    // Only a picture that ends before the target is passed over: one at the
    // end of the stream may be the picture a seek beyond it shows.
    if (packet.pts == AV_NOPTS_VALUE || packet.duration <= 0)
        return false;
    const double end = double(packet.pts + packet.duration) * av_q2d(_stream->time_base) - _startTime;
    return _target.passesOver(end);
}

void FFVideoTrack::forgetKeptPicture()
{
    if (!_hasKeptFrame)
        return;
    av_frame_unref(_keptFrame.get());
    _hasKeptFrame = false;
}

std::optional<double> FFVideoTrack::takeKeptPicture()
{
    if (!_hasKeptFrame)
        return std::nullopt;
    av_frame_unref(_frame.get());
    av_frame_move_ref(_frame.get(), _keptFrame.get());
    _hasKeptFrame = false;
    _keptIsNext = false;
    _target = PictureTarget::none();
    return _keptTime;
}

std::optional<double> FFVideoTrack::decodePacket()
{
    AVCodecContext *context = codecContext();
    // The picture a step back passed to show the one before it.
    if (_keptIsNext)
        return takeKeptPicture();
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
            context->skip_frame = isPassedOver(*packet) ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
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
        // A seek to a time after the last picture shows the last picture.
        if (const std::optional<double> kept = takeKeptPicture())
            return kept;
        _endOfStream = true;
        _host->commandSignal().notify();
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
    return pictureForTarget(double(stamp) * av_q2d(_stream->time_base) - _startTime);
}

bool FFVideoTrack::convertImage(ZPicture &destination)
{
    const AVFrame *frame = _frame.get();
    // The picture size or format may change within a file: the converter
    // must read only what the frame holds.
    if ((frame->width != _scalerWidth || frame->height != _scalerHeight ||
         frame->format != _scalerFormat) &&
        !makeConverter(frame->width, frame->height, AVPixelFormat(frame->format)))
        return false;
    destination.colors = colorsOf(*frame);
    // libswscale converts 8-bit planar 4:2:0 of the picture's own size to
    // UYVY by repeating each chroma row for two rows.
    destination.colors.chromaRowPairs =
        (frame->format == AV_PIX_FMT_YUV420P || frame->format == AV_PIX_FMT_YUVJ420P) &&
        frame->width == _imageQueue->width() && frame->height == _imageQueue->height();
    keepRange(destination.colors.fullRange);
    uint8_t *planes[4] = {destination.data, nullptr, nullptr, nullptr};
    const int strides[4] = {destination.stride, 0, 0, 0};
    const int rows = sws_scale(_scalerContext.get(), frame->data, frame->linesize, 0,
                               frame->height, planes, strides);
    return rows > 0;
}

void FFVideoTrack::endDecodeStep()
{
    _decodeStarted = false;
    _decodeStarted.notify_all();
}

void FFVideoTrack::waitForDecodeStepEnd() const
{
    while (_decodeStarted)
        _decodeStarted.wait(true);
}

void FFVideoTrack::decodeThreadFunc()
{
    pthread_setname_np(pthread_self(), "zmovie-decode");
    const std::atomic<bool> &quit = _host->quitFlag();
    while (!quit) {
        // Every wait below is woken by the change it waits for, or by quit.
        _decodeStarted = true;
        if (_host->isPlayLocked() || !_host->canDecodeVideo()) {
            endDecodeStep();
            _host->waitUntilVideoMayDecode();
            continue;
        }
        if (!_imageQueue->waitForRoom(maxQueuedPictures(), std::chrono::milliseconds(0))) {
            endDecodeStep();
            _imageQueue->waitForRoom(maxQueuedPictures(), quit);
            continue;
        }
        if (!_decoderHasFrames && !_keptIsNext && _packetQueue->isEmpty()) {
            endDecodeStep();
            _packetQueue->waitForPacket(quit);
            continue;
        }
        const std::optional<double> time = decodePacket();
        if (time && convertImage(*_imageQueue->back())) {
            {
                std::lock_guard lock(_imageQueue->mutex());
                _imageQueue->enqueue(*time);
            }
            _host->videoTrackDecodedTime(*this, *time);
        }
        endDecodeStep();
    }
    if (ThreadActivity *activity = _host->decodeActivity())
        activity->threadEnded();
    _running = false;
}

bool FFVideoTrack::isNewImageAvailable(double now, MovieClock &clock, double lead, bool dueAtOnce) const
{
    if (_imageQueue->isEmpty())
        return false;
    return now < 0 || clock.isPictureDue(now, _imageQueue->time(), lead, dueAtOnce);
}

ZPictureRef FFVideoTrack::nextImage(double now, std::atomic<double> &currentTime, MovieClock &clock,
                                    double lead, bool dueAtOnce, int &passed)
{
    passed = 0;
    _dataPoppingStarted = true;
    if (_host->isPlayLocked()) {
        endDataPopping();
        return nullptr;
    }
    ZPictureRef picture;
    bool emptied = false;
    {
        std::lock_guard lock(_imageQueue->mutex());
        while (isNewImageAvailable(now, clock, lead, dueAtOnce)) {
            picture = _imageQueue->front();
            currentTime = picture->time;
            if (now < 0)
                break;
            _imageQueue->dequeue();
            ++passed;
            if (dueAtOnce)
                break;
        }
        emptied = picture && now >= 0 && _imageQueue->isEmpty();
    }
    endDataPopping();
    if (emptied && _endOfStream)
        _host->commandSignal().notify();
    return picture;
}
