#pragma once
// The picture memory of a video decoder, of our own: each picture is one
// buffer from a pool that keeps the buffers it made for the next pictures of
// the same size. The buffers are cut one after another from mappings of
// several pictures that take huge pages (HugePageMemory.h), so a decoder's
// pictures become resident with a few faults rather than hundreds each. The
// pool can make its pictures resident ahead of the decoder's first use,
// while the decode thread has nothing else to do: a fresh page costs a fault
// and its zeroing, which a first seek after a paused open would otherwise
// pay for every picture it decodes.
#include "Movie/FFmpegPointers.h"
#include "Platform/HugePageMemory.h"

#include <atomic>
#include <mutex>
#include <vector>

class DecoderPicturePool {
public:
    DecoderPicturePool() = default;
    ~DecoderPicturePool();
    DecoderPicturePool(const DecoderPicturePool &) = delete;
    DecoderPicturePool &operator=(const DecoderPicturePool &) = delete;

    // Before the context opens: its decoder takes its pictures from this
    // pool, when it lets the caller give them (other decoders, and pixel
    // formats with a palette or in hardware, keep libavcodec's own).
    void attach(AVCodecContext *context);

    // How many pictures the pool has made.
    int madeCount() const { return _made; }
    // Whether fewer than `count` pictures of the size the opened context
    // asks first have been made.
    bool needsPreparing(int count) const;
    // Makes one more picture of that size resident and holds it; false
    // when nothing was made (enough pictures, or no memory).
    bool prepareOne(int count);
    // Gives the held pictures back to the pool for the decoder.
    void releasePrepared();

    // The pictures a decoder of the opened context needs at least while a
    // seek decodes its way to the target: one for a decoder of pictures
    // that refer to none; otherwise those it holds back to put them in
    // order, two references, the one it decodes and the track's last one.
    // (An H.264 stream of x264's fast presets, with B pictures, uses five
    // or six.)
    static int picturesNeeded(const AVCodecContext &context);

private:
    struct Layout {
        int linesize[4] = {};
        size_t offset[4] = {};
        size_t size = 0;
    };
    static Layout layoutFor(AVCodecContext *context, int width, int height, AVPixelFormat format);
    static bool isPooled(const AVCodecContext &context, int format);
    static int getBuffer(AVCodecContext *context, AVFrame *frame, int flags);
    static AVBufferRef *allocate(void *opaque, size_t size);
    static void release(void *opaque, uint8_t *data);
    // A buffer of `size` bytes; a new size starts a new pool.
    AVBufferRef *take(size_t size);

    AVCodecContext *_context = nullptr;
    std::mutex _mutex;
    AVBufferPool *_pool = nullptr;
    size_t _poolSize = 0;
    // The mapping the next buffers are cut from, and how many were cut.
    std::shared_ptr<HugePageMemory> _mapping;
    int _mappingUsed = 0;
    std::atomic<int> _made{0};
    std::vector<AVBufferRef *> _prepared;
};
