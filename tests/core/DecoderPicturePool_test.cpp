/*
 * Decodes a short H.264 clip through a decoder that has a DecoderPicturePool attached and collects
 * the address of every picture buffer it delivers. The addresses then show how the pool lays out
 * its memory, and one frame kept back shows how long that memory lives.
 */
#include "Movie/DecoderPicturePool.h"
#include "support/MovieFixtures.h"
#include "support/ProcessMemory.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// H.264 with B pictures, whose decoder holds several pictures at once.
const TestSupport::FfmpegFixture h264File("picture-pool-h264.mkv",
                                          TestSupport::testSource("320x240", 25, 1) +
                                              QStringList{"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt",
                                                          "yuv420p"});

}

// The decoder's pictures are cut one after another from a mapping advised
// for huge pages, and a picture still held keeps its memory after the
// decoder and the pool are gone.
TEST(DecoderPicturePool, CutsTheDecodersPicturesFromOneHugePageMappingThatOutlivesThePool)
{
    const QString path = h264File.path();
    ASSERT_FALSE(path.isEmpty());
    AVFormatContext *opened = nullptr;
    ASSERT_EQ(avformat_open_input(&opened, path.toLocal8Bit().constData(), nullptr, nullptr), 0);
    const FormatContextPtr format(opened);
    ASSERT_GE(avformat_find_stream_info(format.get(), nullptr), 0);
    const AVStream *stream = format->streams[0];
    CodecContextPtr context(avcodec_alloc_context3(nullptr));
    ASSERT_GE(avcodec_parameters_to_context(context.get(), stream->codecpar), 0);
    auto pool = std::make_unique<DecoderPicturePool>();
    // Attached before avcodec_open2, so the decoder has the pool from its first picture on.
    pool->attach(context.get());
    ASSERT_EQ(avcodec_open2(context.get(), avcodec_find_decoder(context->codec_id), nullptr), 0);

    const PacketPtr packet(av_packet_alloc());
    const FramePtr frame(av_frame_alloc());
    FramePtr held(av_frame_alloc());
    // Ordered by address and free of duplicates: a buffer used again counts once, and the first
    // and last elements are the lowest and highest.
    std::set<const uint8_t *> buffers;
    while (av_read_frame(format.get(), packet.get()) >= 0) {
        avcodec_send_packet(context.get(), packet.get());
        av_packet_unref(packet.get());
        // Takes frames until the decoder has none ready, which lets it accept the next packet.
        while (avcodec_receive_frame(context.get(), frame.get()) >= 0) {
            buffers.insert(frame->buf[0]->data);
            // av_frame_move_ref overwrites its target without releasing it, so the former picture
            // has to be let go first. After the loop held owns the last frame received.
            av_frame_unref(held.get());
            av_frame_move_ref(held.get(), frame.get());
        }
    }
    ASSERT_GT(buffers.size(), 2u);
    EXPECT_EQ(size_t(pool->madeCount()), buffers.size());
    const size_t pictureSize = held->buf[0]->size;
    const uint8_t *first = *buffers.begin();
    // Buffers cut back to back from one block lie whole multiples of the picture size apart.
    for (const uint8_t *buffer : buffers)
        EXPECT_EQ(size_t(buffer - first) % pictureSize, 0u);
    const TestSupport::Mapping mapping = TestSupport::mappingAt(first);
    // If the lowest and highest buffers share a mapping, those between them do too.
    EXPECT_EQ(TestSupport::mappingAt(*buffers.rbegin()).begin, mapping.begin);
    if (TestSupport::transparentHugePagesBuiltIn()) {
        EXPECT_TRUE(mapping.hugePagesAdvised);
    }

    // A copy of the first row of brightness values, taken while decoder and pool still exist, to
    // compare with the same memory afterwards.
    const std::vector<uint8_t> shown(held->data[0], held->data[0] + held->linesize[0]);
    context.reset();
    pool.reset();
    EXPECT_EQ(std::vector<uint8_t>(held->data[0], held->data[0] + held->linesize[0]), shown);
}
