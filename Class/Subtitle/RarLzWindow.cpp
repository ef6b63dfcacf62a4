#include "Subtitle/RarLzWindow.h"

#include <algorithm>

namespace {

constexpr uint32_t kWindowMask = RarLzWindow::kWindowSize - 1;
// Reading past the packed data gives zero bits; a decode that runs this far
// beyond it means the data is damaged.
constexpr uint64_t kOverrunBits = 64;

}

RarLzWindow::RarLzWindow()
    : _window(kWindowSize)
{
}

void RarLzWindow::beginEntry(const uint8_t *packed, size_t packedSize, uint64_t unpackedSize,
                             std::vector<uint8_t> *out)
{
    _in = packed;
    _inSize = packedSize;
    _bitPos = 0;
    _produced = 0;
    _wanted = unpackedSize;
    _out = out;
}

void RarLzWindow::clearWindow()
{
    std::fill(_window.begin(), _window.end(), 0);
    _windowPos = 0;
}

uint32_t RarLzWindow::getBits() const
{
    const uint64_t byte = _bitPos >> 3;
    uint32_t field = 0;
    for (uint64_t i = 0; i < 3; ++i)
        field = field << 8 | (byte + i < _inSize ? _in[byte + i] : 0);
    return (field >> (8 - (_bitPos & 7))) & 0xFFFF;
}

uint32_t RarLzWindow::readBits(uint32_t bits)
{
    const uint32_t value = getBits() >> (16 - bits);
    addBits(bits);
    return value;
}

bool RarLzWindow::exhausted() const
{
    return _bitPos > uint64_t(_inSize) * 8 + kOverrunBits;
}

void RarLzWindow::putByte(uint8_t byte)
{
    _window[_windowPos] = byte;
    _windowPos = (_windowPos + 1) & kWindowMask;
    if (_out && _produced < _wanted)
        _out->push_back(byte);
    ++_produced;
}

void RarLzWindow::copyBytes(uint32_t length, uint32_t distance)
{
    uint32_t from = _windowPos - distance;
    while (length--)
        putByte(_window[from++ & kWindowMask]);
}
