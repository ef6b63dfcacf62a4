#pragma once
// DVD sub-picture decoder: assembles the fragments of a sub-picture unit,
// reads its control sequences into a queue of timed display packets and
// reads a display packet's coded runs for the rows and columns that hold
// visible pixels. The picture stays in its coded form (the unit's bytes and
// where its first visible line begins) and becomes pixels only when an image
// of it is asked for. Times are 90 kHz ticks. One decoder serves one stream
// and is used by one thread at a time.
#include <QImage>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

inline constexpr uint32_t kSpuNoEnd = 0xFFFFFFFFu;

// One display packet: the unit's bytes and the state of its control
// commands at the sequence that queued it.
struct _spudec_packet_t {
    std::shared_ptr<const std::vector<uint8_t>> data; // the whole sub-picture unit
    uint64_t unit = 0;              // serial number of the unit
    uint32_t palette[4] = {};
    uint32_t alpha[4] = {};
    uint32_t controlStart = 0;      // end of the coded picture
    uint32_t currentNibble[2] = {}; // read positions of even and odd lines, in nibbles
    int field = 0;
    uint32_t startColumn = 0, endColumn = 0, startRow = 0, endRow = 0;
    uint32_t width = 0, height = 0, stride = 0;
    uint32_t startPts = 0, endPts = kSpuNoEnd;
};

// A decoded picture in its coded form, cut to its visible rows and columns.
struct SpuPicture {
    std::shared_ptr<const std::vector<uint8_t>> unit; // the sub-picture unit
    uint32_t codedNibbles = 0;   // the coded lines end here, in nibbles
    uint32_t oddFieldStart = 0;  // where the odd lines begin: the even lines end there
    uint32_t counters[2] = {};   // read positions of both fields at the first visible row
    int field = 0;               // the field of the first visible row
    uint32_t width = 0;          // of the coded lines
    uint32_t rows = 0;           // visible rows; 0 when nothing is visible
    uint32_t firstColumn = 0, lastColumn = 0; // visible columns of the coded lines
    uint8_t grey[4] = {};        // grey level of each colour
    uint8_t alpha[4] = {};       // alpha value of each colour (0 transparent, 1 opaque)
};

// The picture as a non-premultiplied RGBA image of its visible columns and
// rows: red, green and blue are the grey level, alpha is 255 where the
// picture's alpha value is non-zero. A null image when nothing is visible.
QImage spuPictureImage(const SpuPicture &picture);

struct spudec {
    std::deque<_spudec_packet_t> queue; // display packets in order of arrival
    uint32_t globalPalette[16] = {}; // 0x00YYUUVV
    std::vector<uint8_t> assembly;   // capacity grows to the declared size
    uint32_t assembledLength = 0;
    uint32_t declaredSize = 0;
    uint32_t assemblyPts = 0;
    uint32_t palette[4] = {};
    uint32_t alpha[4] = {};
    uint32_t customColours[4] = {};  // 0xRRGGBB
    uint32_t custom = 0;
    uint32_t frameWidth = 720, frameHeight = 576;
    uint32_t nowPts = 0;
    uint32_t startPts = 0, endPts = 0;
    // The picture's area on the frame: startRow is its first visible row,
    // height its count of visible rows (0 when nothing is visible).
    uint32_t startColumn = 0, endColumn = 0, startRow = 0, endRow = 0;
    uint32_t width = 0, height = 0, stride = 0;
    uint64_t unitCount = 0;          // units read so far
    // The packet the picture was decoded from: a later packet of the same
    // unit with the same commands shows the same picture.
    _spudec_packet_t pictureSource;
    uint64_t pictureSerial = 0;      // grows with every picture decoded
    SpuPicture picture;
    int changed = 0;
};

// A zeroed decoder; palette (16 entries) and custom colours (4) are copied
// when given, the custom colours only when custom is set.
std::unique_ptr<spudec> spuDecoderCreate(const uint32_t *palette, const uint32_t *customColours,
                                         uint32_t custom, uint32_t frameWidth, uint32_t frameHeight);
// A fresh decoder with the same palette, colours and frame as the given one.
std::unique_ptr<spudec> spuDecoderCopy(const spudec &decoder);
void spuDecoderAssemble(spudec &decoder, const uint8_t *fragment, size_t length, uint32_t pts);
void spuDecoderAdvance(spudec &decoder, uint32_t pts);
bool spuDecoderChanged(const spudec &decoder);
void spuDecoderReset(spudec &decoder);

// The frame column of the current picture's first visible column.
uint32_t spuDecoderImageLeft(const spudec &decoder);
// The current picture as an image (spuPictureImage); *left (when given)
// receives spuDecoderImageLeft.
QImage spuDecoderImage(const spudec &decoder, uint32_t *left = nullptr);
