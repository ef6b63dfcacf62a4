#pragma once
// What the RAR 1.5 and 2.0 decompressions share: the packed bits of the
// entry being decoded, read 16 at a time from any bit position, and the
// 1 MiB window the decoded bytes go through, copied to the entry's output
// up to its unpacked size.
#include <cstddef>
#include <cstdint>
#include <vector>

class RarLzWindow {
public:
    static constexpr uint32_t kWindowSize = 1u << 20;

protected:
    RarLzWindow();

    // Starts an entry: its packed data and how many bytes it unpacks to,
    // appended to *out when out is given.
    void beginEntry(const uint8_t *packed, size_t packedSize, uint64_t unpackedSize, std::vector<uint8_t> *out);
    void endEntry() { _out = nullptr; }
    void clearWindow();

    // The next 16 bits, most significant first; zeros past the data.
    uint32_t getBits() const;
    void addBits(uint32_t bits) { _bitPos += bits; }
    uint32_t readBits(uint32_t bits);
    // True once reading has run well past the packed data: it is damaged.
    bool exhausted() const;
    // True while there is a packed byte at least `bytes` ahead of the
    // position.
    bool hasBytesAhead(size_t bytes) const { return _bitPos / 8 + bytes <= _inSize; }

    bool entryDone() const { return _produced >= _wanted; }
    void putByte(uint8_t byte);
    // Repeats `length` bytes that lie `distance` back in the window.
    void copyBytes(uint32_t length, uint32_t distance);

private:
    std::vector<uint8_t> _window;
    uint32_t _windowPos = 0;
    const uint8_t *_in = nullptr;
    size_t _inSize = 0;
    uint64_t _bitPos = 0;
    uint64_t _produced = 0;
    uint64_t _wanted = 0;
    std::vector<uint8_t> *_out = nullptr;
};
