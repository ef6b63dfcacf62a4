/*
 * Gives a stream its decoder in two steps: construction copies the stream's parameters into a new
 * context, and initContext finds and opens the decoder for the codec id copied there. Between the
 * two, a derived track may still set flags on the context. Only the constructor makes a context,
 * so initContext cannot follow cleanupContext.
 */
#include "Movie/FFContext.h"

#include "Platform/FatalAssert.h"
#include "Platform/VideoDecoderThreads.h"

#include <unistd.h>

// initContext stores typeFor's result in thread_type as it is, so the bits must equal FFmpeg's.
static_assert(VideoDecoderThreads::frameThreads == FF_THREAD_FRAME &&
              VideoDecoderThreads::sliceThreads == FF_THREAD_SLICE);

FFContext::FFContext(AVStream *stream, int streamIndex)
    : _streamIndex(streamIndex), _stream(stream), _codecContext(avcodec_alloc_context3(nullptr))
{
    Z_ASSERT(_codecContext);
    Z_ASSERT(avcodec_parameters_to_context(_codecContext.get(), stream->codecpar) >= 0);
    _codecContext->pkt_timebase = stream->time_base;
    // A start_time of 9000 with a time base of 1/90000 gives 0.1 s.
    if (stream->start_time != AV_NOPTS_VALUE)
        _startTime = double(stream->start_time) * av_q2d(stream->time_base);
}

bool FFContext::initContext(int *errorCode)
{
    AVCodecContext *context = _codecContext.get();
    const AVCodec *decoder = avcodec_find_decoder(context->codec_id);
    if (!decoder) {
        *errorCode = 11;
        return false;
    }
    context->debug = 0;
    context->workaround_bugs = FF_BUG_AUTODETECT;
    context->lowres = 0;
    context->idct_algo = FF_IDCT_AUTO;
    context->skip_frame = AVDISCARD_DEFAULT;
    context->skip_idct = AVDISCARD_DEFAULT;
    context->skip_loop_filter = AVDISCARD_DEFAULT;
    context->err_recognition = AV_EF_CRCCHECK;
    context->error_concealment = FF_EC_GUESS_MVS | FF_EC_DEBLOCK;
    // Threading must be chosen before avcodec_open2, which sets up the decoder's threads.
    if (context->codec_type == AVMEDIA_TYPE_VIDEO && sysconf(_SC_NPROCESSORS_ONLN) >= 2) {
        context->thread_count = VideoDecoderThreads::count;
        context->thread_type = VideoDecoderThreads::typeFor(context->width, context->height);
    }
    if (avcodec_open2(context, decoder, nullptr) < 0) {
        *errorCode = 12;
        return false;
    }
    return true;
}

void FFContext::cleanupContext()
{
    _codecContext.reset();
}
