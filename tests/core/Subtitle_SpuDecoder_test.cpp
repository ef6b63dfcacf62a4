/*
 * Tests the decoder that turns DVD subpicture units into images. VobSubWriter encodes a picture
 * with its position, duration, colours and contrast into a unit; spuDecoderAssemble collects
 * fragments of it and queues a packet once the unit is complete. spuDecoderAdvance then makes the
 * packet due at the given time the current picture, and spuDecoderImage returns that as an image.
 * The calls have to come in this order, and the tests look at the queue, the decoder's fields or
 * the image, depending on the step they check. Times are in ticks of 90 kHz.
 */
#include "Subtitle/SpuDecoder.h"

#include "VobSubWriter.h"

#include <gtest/gtest.h>

namespace {

using VobSubWriter::Event;
using VobSubWriter::Picture;

// A white palette entry 1 (Y 255) and a black entry 0.
std::unique_ptr<spudec> whiteDecoder()
{
    // An entry holds brightness in bits 16 to 23 and the two colour parts below it. 0x80 in both
    // is neutral, so entry 1 is white without a tint.
    uint32_t palette[16] = {};
    palette[1] = 0x00FF8080;
    return spuDecoderCreate(palette, nullptr, 0, 720, 576);
}

// Pixels are colour numbers, one byte each, row after row. The product is taken in size_t so that
// large sizes do not wrap at 32 bits.
Picture filledPicture(uint32_t width, uint32_t height, uint8_t colour)
{
    Picture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(size_t(width) * height, colour);
    return picture;
}

// Rows [firstRow, lastRow] of the picture take the colour, the rest stays 0.
Picture bandPicture(uint32_t width, uint32_t height, uint32_t firstRow, uint32_t lastRow, uint8_t colour)
{
    Picture picture = filledPicture(width, height, 0);
    // The last row is included and must lie inside the picture, since the fill does not check the
    // end of the buffer.
    for (uint32_t y = firstRow; y <= lastRow; ++y)
        std::fill_n(picture.pixels.begin() + long(y) * width, width, colour);
    return picture;
}

// Colour 1 is pointed at palette entry 1, the white of whiteDecoder. Contrast keeps the defaults
// of Event unless a test sets it, and a duration of 0 asks for a unit without a stop.
Event eventWith(Picture picture, uint32_t x, uint32_t y, uint32_t durationMs)
{
    Event event;
    event.picture = std::move(picture);
    event.x = x;
    event.y = y;
    event.durationMs = durationMs;
    event.palette[1] = 1;
    return event;
}

void assemble(spudec &decoder, const std::vector<uint8_t> &unit, uint32_t pts)
{
    spuDecoderAssemble(decoder, unit.data(), unit.size(), pts);
}

}

// The stop sequence ends the picture of the start sequence: it queues no
// packet of its own, which would be a picture shown for no time.
TEST(SpuDecoder, StartAndStopSequencesQueueOnePacketEndingAtTheStop)
{
    auto decoder = whiteDecoder();
    // 1,138 ms is a stop delay of 100 units of 1,024 ticks.
    assemble(*decoder, VobSubWriter::encodeUnit(eventWith(filledPicture(16, 4, 1), 0, 0, 1138)), 90000);
    ASSERT_EQ(decoder->queue.size(), 1u);
    EXPECT_EQ(decoder->queue[0].startPts, 90000u);
    // 1,138 ms are 102,420 ticks, which hold 100 whole units of 1,024. The end is therefore 90,000
    // + 102,400 = 192,400, not the exact 192,420.
    EXPECT_EQ(decoder->queue[0].endPts, 192400u);
}

TEST(SpuDecoder, SelfPointingStartSequenceHasNoEnd)
{
    auto decoder = whiteDecoder();
    assemble(*decoder, VobSubWriter::encodeUnit(eventWith(filledPicture(16, 4, 1), 0, 0, 0)), 4500);
    ASSERT_EQ(decoder->queue.size(), 1u);
    EXPECT_EQ(decoder->queue[0].startPts, 4500u);
    // With no stop sequence the packet gets a marker value as its end, so it stays until another
    // picture replaces it.
    EXPECT_EQ(decoder->queue[0].endPts, kSpuNoEnd);
}

TEST(SpuDecoder, GeometryOfFullWidthUnit)
{
    auto decoder = whiteDecoder();
    assemble(*decoder, VobSubWriter::encodeUnit(eventWith(filledPicture(720, 100, 1), 0, 0, 500)), 0);
    ASSERT_FALSE(decoder->queue.empty());
    EXPECT_EQ(decoder->queue[0].width, 720u);
    EXPECT_EQ(decoder->queue[0].stride, 720u);
    EXPECT_EQ(decoder->queue[0].height, 100u);
}

TEST(SpuDecoder, ContrastGivesAlphaValueAndLimitsGrey)
{
    struct Case {
        uint8_t contrast;
        uint8_t alpha;
        uint8_t grey;
    };
    // Alpha is (15 - contrast) * 16, so 8 gives 112. Opaque would come out as 0, but 0 is kept for
    // transparent, so 15 gives 1 and contrast 0 gives 0. Grey is held to 256 - alpha: the white
    // 255 becomes 144 at contrast 8 and stays 255 at contrast 15.
    for (const Case &c : {Case{15, 1, 255}, Case{8, 112, 144}, Case{0, 0, 0}}) {
        auto decoder = whiteDecoder();
        // Rows 0 and 3 of an opaque background keep the rows between them.
        Picture picture = bandPicture(16, 5, 1, 2, 1);
        Event event = eventWith(picture, 10, 20, 500);
        event.contrast[1] = c.contrast;
        // With contrast 0 for colour 1, the opaque background is what keeps the picture from being
        // cut, so the image has 16 by 5 pixels in all three cases.
        event.contrast[0] = 15;
        assemble(*decoder, VobSubWriter::encodeUnit(event), 0);
        spuDecoderAdvance(*decoder, 0);
        ASSERT_EQ(decoder->width, 16u) << int(c.contrast);
        ASSERT_GT(decoder->height, 0u);
        // The unit's colour c is the decoder's colour 3 - c.
        EXPECT_EQ(decoder->picture.alpha[2], c.alpha) << int(c.contrast);
        EXPECT_EQ(decoder->picture.grey[2], c.grey) << int(c.contrast);
        // The image's rows 1 and 2 show colour 1: opaque unless transparent.
        const QImage image = spuDecoderImage(*decoder);
        ASSERT_EQ(image.size(), QSize(16, 5)) << int(c.contrast);
        // Partial contrast shows as a darker grey, not as a half-transparent pixel: contrast 8
        // gives grey 144 with full alpha.
        EXPECT_EQ(image.pixelColor(3, 1), QColor(c.grey, c.grey, c.grey, c.alpha ? 255 : 0)) << int(c.contrast);
    }
}

TEST(SpuDecoder, RunToLineEndFillsWithItsColour)
{
    // A line of 300 pixels of one colour is coded 0x000c: run to the end.
    Picture picture = filledPicture(300, 3, 2);
    std::vector<uint8_t> line;
    VobSubWriter::encodeLine(picture, 0, line);
    // The low two bits hold the colour, here 2, and the run length above them is 0, which stands
    // for the rest of the line.
    ASSERT_EQ(line, (std::vector<uint8_t>{0x00, 0x02}));

    auto decoder = whiteDecoder();
    Event event = eventWith(picture, 0, 0, 500);
    event.contrast[2] = 4;
    assemble(*decoder, VobSubWriter::encodeUnit(event), 0);
    spuDecoderAdvance(*decoder, 0);
    ASSERT_EQ(decoder->width, 300u);
    // Colour 2 of the unit is colour 3 - 2 = 1 in the decoder, and its alpha is 11 * 16 = 176.
    EXPECT_EQ(decoder->picture.alpha[1], (15 - 4) * 16);
    const QImage image = spuDecoderImage(*decoder);
    ASSERT_EQ(image.size(), QSize(300, 3));
    // Start, middle and end of the last row: a run that stopped early would leave the right-hand
    // pixels transparent.
    for (int x : {0, 150, 299})
        EXPECT_EQ(image.pixelColor(x, 2).alpha(), 255) << x;
}

TEST(SpuDecoder, PictureIsCutToItsVisibleRows)
{
    auto decoder = whiteDecoder();
    assemble(*decoder, VobSubWriter::encodeUnit(eventWith(bandPicture(64, 80, 40, 45, 1), 8, 100, 500)), 0);
    spuDecoderAdvance(*decoder, 0);
    EXPECT_EQ(decoder->height, 6u);
    // The first visible row is 40 and the picture stands at row 100, so the cut moves its start to
    // 140. Rows 40 to 45 make the height of 6.
    EXPECT_EQ(decoder->startRow, 140u);
    EXPECT_EQ(spuDecoderImage(*decoder).height(), 6);
    EXPECT_TRUE(spuDecoderChanged(*decoder));
}

// A larger picture after a cut one is read whole.
TEST(SpuDecoder, LargerPictureAfterCutOneIsWrittenWhole)
{
    auto decoder = whiteDecoder();
    assemble(*decoder, VobSubWriter::encodeUnit(eventWith(bandPicture(200, 100, 50, 51, 1), 0, 0, 0)), 0);
    spuDecoderAdvance(*decoder, 0);
    ASSERT_EQ(decoder->height, 2u);
    // The first unit has no end of its own, so this one replaces it at 9,000. Rows 1 to 110 stay
    // visible, which is far more than the two rows kept before.
    assemble(*decoder, VobSubWriter::encodeUnit(eventWith(bandPicture(400, 120, 1, 110, 1), 0, 0, 0)), 9000);
    spuDecoderAdvance(*decoder, 9000);
    EXPECT_EQ(decoder->width, 400u);
    EXPECT_EQ(decoder->height, 110u);
    const QImage image = spuDecoderImage(*decoder);
    EXPECT_EQ(image.size(), QSize(400, 110));
    EXPECT_EQ(image.pixelColor(399, 109).alpha(), 255);
}

TEST(SpuDecoder, ShortAndOverlongFragmentsAreIgnored)
{
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
    };
    // The first two bytes give the unit's size and the next two the start of its control part,
    // high byte first. A size below 4 cannot even hold these two fields. In the last case the
    // control part starts at 4 and names 0x40 as its next sequence, though the unit has 8 bytes.
    const std::vector<Case> cases = {
        {"one byte", {0x00}},
        {"longer than its declared size", {0x00, 0x04, 0x00, 0x00, 0x01}},
        {"declared size 0", {0x00, 0x00}},
        {"declared size 2", {0x00, 0x02}},
        {"declared size 3", {0x00, 0x03, 0x00}},
        {"control start 0", {0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {"chain pointing past the unit", {0x00, 0x08, 0x00, 0x04, 0x00, 0x00, 0x00, 0x40}},
    };
    for (const Case &c : cases) {
        auto decoder = whiteDecoder();
        assemble(*decoder, c.bytes, 0);
        EXPECT_TRUE(decoder->queue.empty()) << c.what;
        // Refused bytes must not stay in the buffer, or the next unit would be appended to them
        // and be read from the wrong start.
        EXPECT_EQ(decoder->assembledLength, 0u) << c.what;
    }
}

TEST(SpuDecoder, FragmentsAreAssembledIntoOneUnit)
{
    auto decoder = whiteDecoder();
    const std::vector<uint8_t> unit = VobSubWriter::encodeUnit(eventWith(filledPicture(64, 20, 1), 0, 0, 500));
    const size_t half = unit.size() / 2;
    spuDecoderAssemble(*decoder, unit.data(), half, 0);
    EXPECT_TRUE(decoder->queue.empty());
    spuDecoderAssemble(*decoder, unit.data() + half, unit.size() - half, 0);
    EXPECT_EQ(decoder->queue.size(), 1u);
}

// A unit whose last byte comes in a fragment of its own: the unit is taken
// as complete without it, and its display still ends at its stop.
TEST(SpuDecoder, UnitWithoutItsLastByteStillStops)
{
    auto decoder = whiteDecoder();
    const std::vector<uint8_t> unit = VobSubWriter::encodeUnit(eventWith(filledPicture(64, 20, 1), 0, 0, 1138));
    spuDecoderAssemble(*decoder, unit.data(), unit.size() - 1, 90000);
    // The unit was already queued by the call before, so this lone byte is too short to begin
    // another one and must not add a packet.
    spuDecoderAssemble(*decoder, unit.data() + unit.size() - 1, 1, 90000);
    ASSERT_EQ(decoder->queue.size(), 1u);
    EXPECT_EQ(decoder->queue[0].startPts, 90000u);
    EXPECT_EQ(decoder->queue[0].endPts, 192400u);
}

TEST(SpuDecoder, ImageKeepsOnlyVisibleColumns)
{
    Picture picture = filledPicture(500, 10, 0);
    // Rows 2 to 7 show columns 100 to 399, which gives an image of 300 by 6 pixels.
    for (uint32_t y = 2; y < 8; ++y)
        std::fill_n(picture.pixels.begin() + long(y) * 500 + 100, 300, uint8_t(1));
    auto decoder = whiteDecoder();
    assemble(*decoder, VobSubWriter::encodeUnit(eventWith(picture, 20, 0, 500)), 0);
    spuDecoderAdvance(*decoder, 0);
    uint32_t left = 0;
    const QImage image = spuDecoderImage(*decoder, &left);
    EXPECT_EQ(image.width(), 300);
    EXPECT_EQ(image.height(), 6);
    // The left edge is given in the frame, not in the picture: 20 for the picture's position plus
    // 100 hidden columns.
    EXPECT_EQ(left, 120u);
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(255, 255, 255, 255));
}
