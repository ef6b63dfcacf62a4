#pragma once
// The picture memory of a video decoder, of our own: each picture is one
// buffer from a pool that keeps the buffers it made for the next pictures of
// the same size. The buffers are cut one after another from mappings of
// several pictures that take huge pages (HugePageMemory.h), so a decoder's
// pictures become resident with a few faults rather than hundreds each. The
// pool can make the first pictures resident from another thread, ahead of
// the decoder and alongside it: a fresh page costs a fault and its zeroing,
// which a seek at once after an open would otherwise pay for on the decode
// thread, picture by picture.
#include "Movie/FFmpegPointers.h"
#include "Platform/HugePageMemory.h"

#include <atomic>
#include <memory>
#include <mutex>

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
    // Once the context is open, before the decoder runs: sets apart the
    // memory of the first `count` pictures of the size it asks first (its
    // coded size), at most a mapping's, for prepare(). Nothing for a
    // decoder that keeps libavcodec's pictures, or without memory.
    void reserve(int count);
    // From one thread, any, also while the decoder takes its pictures:
    // makes the memory of the pictures set apart resident up to the
    // `count`th, and lets it go once all of it is.
    void prepare(int count);
    // How many pictures prepare() made resident.
    int preparedCount() const { return _preparedCount; }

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
    // With the lock held: a pool of buffers of `size` bytes (a new size
    // starts a new one), and a mapping with room for the next buffer.
    bool usePoolOf(size_t size);
    bool useMappingWithRoom(size_t size);
    // A buffer of `size` bytes.
    AVBufferRef *take(size_t size);

    AVCodecContext *_context = nullptr;
    std::mutex _mutex;
    AVBufferPool *_pool = nullptr;
    size_t _poolSize = 0;
    // The mapping the next buffers are cut from, and how many were cut.
    std::shared_ptr<HugePageMemory> _mapping;
    int _mappingUsed = 0;
    std::atomic<int> _made{0};
    // What reserve() set apart for prepare().
    std::shared_ptr<HugePageMemory> _reserved;
    size_t _reservedOffset = 0, _reservedPictureBytes = 0;
    int _reservedCount = 0;
    std::atomic<int> _preparedCount{0};
};
