#pragma once
// Writes VobSub sets for tests, benchmarks and fuzz seeds: pictures of up to
// four colours run-length coded as DVD sub-pictures (the inverse of the
// sub-picture decoder), packed into an MPEG-2 program stream ".sub" with its
// ".idx" index.
#include <cstdint>
#include <string>
#include <vector>

namespace VobSubWriter {

// A picture of colour indices 0-3, row by row.
struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;
    uint8_t at(uint32_t x, uint32_t y) const { return pixels[size_t(y) * width + x]; }
};

struct Event {
    uint32_t stream = 0;        // sub-picture stream 0-31
    uint32_t startMs = 0;
    uint32_t durationMs = 0;    // 0: no stop command
    uint32_t x = 0, y = 0;      // position on the frame
    Picture picture;
    uint8_t palette[4] = {0, 1, 2, 3};    // palette entries of colours 0-3
    uint8_t contrast[4] = {0, 15, 15, 8}; // 0 transparent to 15 opaque
};

struct Set {
    uint32_t frameWidth = 720;
    uint32_t frameHeight = 576;
    uint32_t palette[16] = {};  // 0xRRGGBB
    std::vector<std::string> languages; // by stream number
    std::vector<Event> events;          // in time order
    std::vector<std::string> extraIndexLines;
};

// One line of colour indices as DVD run-length codes, padded to a byte.
void encodeLine(const Picture &picture, uint32_t y, std::vector<uint8_t> &out);
// The sub-picture unit of one event: the coded fields, a start sequence and,
// when the event has a duration, a stop sequence.
std::vector<uint8_t> encodeUnit(const Event &event);
// The ".sub" bytes; filePositions receives each event's first pack offset.
std::vector<uint8_t> programStream(const Set &set, std::vector<uint64_t> &filePositions);
std::string indexText(const Set &set, const std::vector<uint64_t> &filePositions);
// Writes base + ".idx" and base + ".sub"; false when a file cannot be written.
bool writeSet(const Set &set, const std::string &base);

// A picture of text-like glyphs with an outline, seeded for variety.
Picture glyphPicture(uint32_t width, uint32_t height, uint32_t seed);
// A two-hour set: count events per language at even intervals.
Set movieSet(const std::vector<std::string> &languages, uint32_t countPerLanguage, uint32_t lengthMs);

}
