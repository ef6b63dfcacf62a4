#include "Movie/DecoderPicturePool.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>

namespace {

// Plane starts, and the slack after each plane that SIMD code may read.
constexpr size_t planeAlignment = 64;

// Pictures cut from one mapping: those a decoder with a few pictures held
// back for reordering keeps at once. A mapping's pictures never used take no
// memory.
constexpr int picturesPerMapping = 8;

size_t roundUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

}

DecoderPicturePool::~DecoderPicturePool()
{
    // Pictures still held elsewhere keep the pool until they are released.
    av_buffer_pool_uninit(&_pool);
}

void DecoderPicturePool::attach(AVCodecContext *context)
{
    _context = context;
    context->opaque = this;
    context->get_buffer2 = &DecoderPicturePool::getBuffer;
}

bool DecoderPicturePool::isPooled(const AVCodecContext &context, int format)
{
    const AVPixFmtDescriptor *descriptor = av_pix_fmt_desc_get(AVPixelFormat(format));
    return context.codec && (context.codec->capabilities & AV_CODEC_CAP_DR1) && descriptor &&
           !(descriptor->flags & (AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_BITSTREAM));
}

DecoderPicturePool::Layout DecoderPicturePool::layoutFor(AVCodecContext *context, int width, int height,
                                                         AVPixelFormat format)
{
    // The decoder's own alignment of the picture and of its rows, widened
    // until every plane's rows are aligned.
    int linesizeAlign[AV_NUM_DATA_POINTERS];
    avcodec_align_dimensions2(context, &width, &height, linesizeAlign);
    Layout layout;
    for (int w = width;; w += w & ~(w - 1)) {
        if (av_image_fill_linesizes(layout.linesize, format, w) < 0)
            return {};
        bool aligned = true;
        for (int i = 0; i < 4; ++i)
            aligned = aligned && layout.linesize[i] % linesizeAlign[i] == 0;
        if (aligned)
            break;
    }
    ptrdiff_t linesizes[4];
    std::copy(layout.linesize, layout.linesize + 4, linesizes);
    size_t sizes[4];
    if (av_image_fill_plane_sizes(sizes, format, height, linesizes) < 0)
        return {};
    for (int i = 0; i < 4 && sizes[i] > 0; ++i) {
        layout.offset[i] = layout.size;
        layout.size = roundUp(layout.size + sizes[i] + planeAlignment, planeAlignment);
    }
    return layout;
}

AVBufferRef *DecoderPicturePool::allocate(void *opaque, size_t size)
{
    // Called with the lock held (take()). The memory comes zeroed, so a
    // damaged picture never shows what it held before.
    auto *self = static_cast<DecoderPicturePool *>(opaque);
    if (!self->useMappingWithRoom(size))
        return nullptr;
    // Each buffer keeps its mapping, which may outlive the pool.
    auto *mapping = new std::shared_ptr<HugePageMemory>(self->_mapping);
    uint8_t *data = self->_mapping->data() + size * size_t(self->_mappingUsed);
    AVBufferRef *buffer = av_buffer_create(data, size, &DecoderPicturePool::release, mapping, 0);
    if (!buffer) {
        delete mapping;
        return nullptr;
    }
    ++self->_mappingUsed;
    ++self->_made;
    return buffer;
}

void DecoderPicturePool::release(void *opaque, uint8_t *)
{
    delete static_cast<std::shared_ptr<HugePageMemory> *>(opaque);
}

bool DecoderPicturePool::usePoolOf(size_t size)
{
    if (size != _poolSize) {
        av_buffer_pool_uninit(&_pool);
        _mapping.reset();
        _pool = av_buffer_pool_init2(size, this, &DecoderPicturePool::allocate, nullptr);
        _poolSize = _pool ? size : 0;
        _made = 0;
    }
    return _pool != nullptr;
}

bool DecoderPicturePool::useMappingWithRoom(size_t size)
{
    if (!_mapping || _mappingUsed == picturesPerMapping) {
        _mapping = HugePageMemory::map(size * picturesPerMapping);
        _mappingUsed = 0;
    }
    return _mapping != nullptr;
}

AVBufferRef *DecoderPicturePool::take(size_t size)
{
    std::lock_guard lock(_mutex);
    return usePoolOf(size) ? av_buffer_pool_get(_pool) : nullptr;
}

int DecoderPicturePool::getBuffer(AVCodecContext *context, AVFrame *frame, int flags)
{
    auto *self = static_cast<DecoderPicturePool *>(context->opaque);
    if (!isPooled(*context, frame->format))
        return avcodec_default_get_buffer2(context, frame, flags);
    const Layout layout = layoutFor(context, frame->width, frame->height, AVPixelFormat(frame->format));
    if (layout.size == 0)
        return AVERROR(EINVAL);
    frame->buf[0] = self->take(layout.size);
    if (!frame->buf[0])
        return AVERROR(ENOMEM);
    for (int i = 0; i < 4; ++i) {
        frame->linesize[i] = layout.linesize[i];
        frame->data[i] = layout.linesize[i] ? frame->buf[0]->data + layout.offset[i] : nullptr;
    }
    frame->extended_data = frame->data;
    return 0;
}

void DecoderPicturePool::reserve(int count)
{
    AVCodecContext *context = _context;
    if (!context || !isPooled(*context, context->pix_fmt) || count <= 0)
        return;
    // The size of the decoder's first picture: the stream's coded size.
    const Layout layout = layoutFor(context, std::max(context->width, context->coded_width),
                                    std::max(context->height, context->coded_height), context->pix_fmt);
    std::lock_guard lock(_mutex);
    if (layout.size == 0 || !usePoolOf(layout.size) || !useMappingWithRoom(layout.size))
        return;
    // The pictures the decoder will cut next from the mapping.
    _reservedCount = std::min(count, picturesPerMapping - _mappingUsed);
    _reservedOffset = layout.size * size_t(_mappingUsed);
    _reservedPictureBytes = layout.size;
    _reserved = _mapping;
}

void DecoderPicturePool::prepare(int count)
{
    // One picture after another, in the order the decoder takes them.
    const int end = std::min(count, _reservedCount);
    for (int i = _preparedCount; _reserved && i < end; ++i) {
        _reserved->populate(_reservedOffset + _reservedPictureBytes * size_t(i), _reservedPictureBytes);
        _preparedCount = i + 1;
    }
    if (_preparedCount == _reservedCount)
        _reserved.reset();
}

int DecoderPicturePool::picturesNeeded(const AVCodecContext &context)
{
    const AVCodecDescriptor *descriptor = avcodec_descriptor_get(context.codec_id);
    if (descriptor && (descriptor->props & AV_CODEC_PROP_INTRA_ONLY))
        return 1;
    return context.has_b_frames + 4;
}
