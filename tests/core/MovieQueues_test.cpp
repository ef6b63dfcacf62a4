#include "Movie/FFTrack.h"
#include "Movie/ImageQueue.h"
#include "Movie/PacketQueue.h"

#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace {

// A packet whose payload is a counted buffer; `extra` keeps one more reference
// so the test can see when the queue lets go of its own.
AVPacket *packetWithPayload(int marker, AVBufferRef **extra)
{
    AVPacket *packet = av_packet_alloc();
    EXPECT_EQ(av_new_packet(packet, 16), 0);
    packet->data[0] = uint8_t(marker);
    packet->pts = marker;
    *extra = av_buffer_ref(packet->buf);
    return packet;
}

}

TEST(PacketQueue, HoldsOneFewerThanItsCapacity)
{
    PacketQueue queue(150);
    AVPacket *packet = av_packet_alloc();
    for (int i = 0; i < 149; ++i) {
        ASSERT_EQ(av_new_packet(packet, 8), 0);
        ASSERT_TRUE(queue.putPacket(packet)) << i;
        EXPECT_EQ(packet->buf, nullptr);
    }
    EXPECT_TRUE(queue.isFull());
    ASSERT_EQ(av_new_packet(packet, 8), 0);
    EXPECT_FALSE(queue.putPacket(packet));
    EXPECT_NE(packet->buf, nullptr);  // refused: the caller still owns it
    av_packet_free(&packet);
}

TEST(PacketQueue, ClearReleasesOnlyOrdinaryPayloadsAndMarkersPassByIdentity)
{
    PacketQueue queue(8);
    AVBufferRef *first = nullptr, *second = nullptr;
    AVPacket *a = packetWithPayload(1, &first);
    AVPacket *b = packetWithPayload(2, &second);
    ASSERT_TRUE(queue.putPacket(a));
    ASSERT_TRUE(queue.putPacket(FFTrack::flushPacket()));
    ASSERT_TRUE(queue.putPacket(b));
    EXPECT_EQ(av_buffer_get_ref_count(first), 2);

    AVPacket *out = av_packet_alloc();
    ASSERT_TRUE(queue.getPacket(out));
    EXPECT_EQ(out->pts, 1);
    ASSERT_TRUE(queue.getPacket(out));
    EXPECT_TRUE(FFTrack::isFlushPacket(out));
    EXPECT_EQ(out->buf, nullptr);
    EXPECT_EQ(av_buffer_get_ref_count(first), 1);  // released when `out` was reused

    ASSERT_TRUE(queue.putPacket(FFTrack::endOfStreamPacket()));
    queue.clear();
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_FALSE(queue.getPacket(out));
    EXPECT_EQ(av_buffer_get_ref_count(second), 1);
    EXPECT_STREQ(reinterpret_cast<const char *>(FFTrack::flushPacket()->data), "FLUSH");

    av_buffer_unref(&first);
    av_buffer_unref(&second);
    av_packet_free(&a);
    av_packet_free(&b);
    av_packet_free(&out);
}

TEST(PacketQueue, KeepsOrderBetweenTwoThreads)
{
    PacketQueue queue(16);
    constexpr int count = 3000;
    std::thread producer([&] {
        AVPacket *packet = av_packet_alloc();
        for (int i = 0; i < count; ++i) {
            av_new_packet(packet, 4);
            packet->pts = i;
            while (!queue.putPacket(packet))
                std::this_thread::yield();
        }
        av_packet_free(&packet);
    });
    AVPacket *packet = av_packet_alloc();
    const std::atomic<bool> stop{false};
    for (int expected = 0; expected < count;) {
        ASSERT_TRUE(queue.waitForPacket(stop));
        ASSERT_TRUE(queue.getPacket(packet));
        ASSERT_EQ(packet->pts, expected++);
    }
    producer.join();
    av_packet_free(&packet);
}

TEST(ImageQueue, RowsAreRoundedUpTo32Pixels)
{
    const struct {
        int width, stride;
    } cases[] = {{1920, 3840}, {1000, 2048}, {33, 128}};
    for (const auto &c : cases) {
        auto queue = ImageQueue::create(8, c.width, 90);
        ASSERT_TRUE(queue);
        EXPECT_EQ(queue->stride(), c.stride);
        EXPECT_EQ(queue->back()->stride, c.stride);
        EXPECT_EQ(queue->back()->width, c.width);
        EXPECT_EQ(queue->back()->height, 90);
        // The whole last row can be written.
        queue->back()->data[size_t(c.stride) * 90 - 1] = 0x80;
    }
    EXPECT_FALSE(ImageQueue::create(8, 0, 90));
}

TEST(ImageQueue, FillsEmptiesAndClears)
{
    auto queue = ImageQueue::create(3, 64, 16);
    ASSERT_TRUE(queue);
    EXPECT_TRUE(queue->isEmpty());
    for (int i = 0; i < 3; ++i)
        queue->enqueue(i * 0.5);
    EXPECT_TRUE(queue->isFull());
    EXPECT_EQ(queue->count(), 3u);
    EXPECT_EQ(queue->time(), 0.0);
    queue->dequeue();
    EXPECT_EQ(queue->count(), 2u);
    EXPECT_EQ(queue->front()->time, 0.5);
    queue->clear();
    EXPECT_TRUE(queue->isEmpty());
    EXPECT_EQ(queue->count(), 0u);
}

TEST(ImageQueue, APictureTheDisplayHoldsIsNotWrittenAgain)
{
    auto queue = ImageQueue::create(2, 64, 16);
    ASSERT_TRUE(queue);
    queue->enqueue(0);
    ZPictureRef shown = queue->front();
    queue->dequeue();
    queue->enqueue(1);  // the ring has come round to the shown slot
    EXPECT_EQ(queue->back()->data, shown->data);
    EXPECT_FALSE(queue->isBackFree());
    EXPECT_FALSE(queue->waitForRoom(2, std::chrono::milliseconds(1)));

    // After a clear the producer goes on from its own slot, not the shown one.
    ZPictureRef waiting = queue->front();
    queue->clear();
    EXPECT_NE(queue->back()->data, waiting->data);
    waiting.reset();
    shown.reset();
    EXPECT_TRUE(queue->isBackFree());
    EXPECT_TRUE(queue->waitForRoom(2, std::chrono::milliseconds(1)));
}

TEST(ImageQueue, AClearNeverLeavesTheProducerWaitingOnTheShownPicture)
{
    // The display holds one picture while two clears drop the pictures it
    // has not taken yet: the producer comes round to the shown slot with
    // nothing queued the display could take instead.
    auto queue = ImageQueue::create(4, 64, 16);
    ASSERT_TRUE(queue);
    queue->enqueue(0);
    const ZPictureRef shown = queue->front();
    queue->dequeue();
    queue->enqueue(1);
    queue->enqueue(2);
    queue->clear();
    queue->enqueue(3);
    queue->clear();
    ASSERT_TRUE(queue->isEmpty());
    EXPECT_TRUE(queue->waitForRoom(2, std::chrono::milliseconds(1)));
    EXPECT_NE(queue->back()->data, shown->data);
    queue->back()->data[0] = 7;
    queue->enqueue(4);
    EXPECT_EQ(queue->front()->time, 4.0);
    EXPECT_EQ(queue->front()->data[0], 7);
    EXPECT_EQ(shown->time, 0.0);
}

TEST(ImageQueue, TheProducerWritesOnlyTheSlotsItNeedsAtOnce)
{
    // Five pictures kept ahead of the display, which holds the one it shows:
    // six slots of eight are ever written, so the other two never take
    // resident memory.
    auto queue = ImageQueue::create(8, 64, 16);
    ASSERT_TRUE(queue);
    std::set<const uint8_t *> written;
    ZPictureRef shown;
    double time = 0;
    for (int shownCount = 0; shownCount < 50; ++shownCount) {
        while (queue->waitForRoom(5, std::chrono::milliseconds(0))) {
            written.insert(queue->back()->data);
            queue->enqueue(time++);
        }
        ASSERT_EQ(queue->count(), 5u);
        shown = queue->front();
        queue->dequeue();
        EXPECT_EQ(shown->time, double(shownCount));
    }
    EXPECT_EQ(written.size(), 6u);
}

TEST(ImageQueue, AHeldPictureOutlivesItsQueue)
{
    auto queue = ImageQueue::create(4, 64, 16);
    ASSERT_TRUE(queue);
    queue->back()->data[0] = 42;
    queue->enqueue(2.5);
    ZPictureRef shown = queue->front();
    queue.reset();
    EXPECT_EQ(shown->data[0], 42);
    EXPECT_EQ(shown->time, 2.5);
}
