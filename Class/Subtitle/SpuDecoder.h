#pragma once
// DVD sub-picture decoder: assembles the fragments of a sub-picture unit,
// reads its control sequences into a queue of timed display packets and
// decodes a display packet into a grey plane and an alpha plane, cut to the
// rows that hold visible pixels. Times are 90 kHz ticks. One decoder serves
// one stream and is used by one thread at a time.
#include <QImage>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class ImageArena;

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
    uint32_t startColumn = 0, endColumn = 0, startRow = 0, endRow = 0;
    uint32_t width = 0, height = 0, stride = 0;
    uint64_t unitCount = 0;          // units read so far
    // The packet the picture was decoded from: a later packet of the same
    // unit with the same commands shows the same picture.
    _spudec_packet_t pictureSource;
    uint64_t pictureSerial = 0;      // grows with every picture decoded
    size_t imageSize = 0;            // bytes per plane in use: stride * height of the picture
    std::vector<uint8_t> planes;     // grey plane, then the alpha plane at imageSize; only grows
    int changed = 0;

    const uint8_t *image() const { return planes.data(); }
    const uint8_t *alphaImage() const { return planes.data() + imageSize; }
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

// The decoded picture cut to its visible columns as a non-premultiplied RGBA
// image: red, green and blue are the grey level, alpha is 255 where the
// picture's alpha value is non-zero. *left (when given) receives the frame
// column of the image's first column. A null image when nothing is visible.
// The image's memory comes from the arena when one is given.
QImage spuDecoderImage(const spudec &decoder, uint32_t *left = nullptr, ImageArena *arena = nullptr);
