#include "Subtitle/Rar20Unpack.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kMainCodes = 298;  // literals, repeats, short distances, table switch, lengths
constexpr uint32_t kDistanceCodes = 48;
constexpr uint32_t kRepeatCodes = 28;
constexpr uint32_t kBitLengthCodes = 19;
constexpr uint32_t kAudioCodes = 257;

constexpr uint8_t kLengthBase[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 14, 16, 20, 24, 28,
                                   32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224};
constexpr uint8_t kLengthBits[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                   3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5};
constexpr uint32_t kDistanceBase[] = {
    0, 1, 2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 64, 96, 128, 192,
    256, 384, 512, 768, 1024, 1536, 2048, 3072, 4096, 6144, 8192, 12288, 16384, 24576, 32768, 49152,
    65536, 98304, 131072, 196608, 262144, 327680, 393216, 458752, 524288, 589824, 655360, 720896,
    786432, 851968, 917504, 983040};
constexpr uint8_t kDistanceBits[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6,
                                     7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13, 14, 14,
                                     15, 15, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};
constexpr uint8_t kShortBase[] = {0, 4, 8, 16, 32, 64, 128, 192};
constexpr uint8_t kShortBits[] = {2, 2, 3, 4, 5, 6, 6, 6};

static_assert(sizeof(kLengthBase) == kRepeatCodes && sizeof(kLengthBits) == kRepeatCodes);
static_assert(std::size(kDistanceBase) == kDistanceCodes && sizeof(kDistanceBits) == kDistanceCodes);

}

Rar20Unpack::Rar20Unpack() = default;

void Rar20Unpack::makeDecodeTables(const uint8_t *lengths, DecodeTable &table, uint32_t size)
{
    uint32_t lengthCount[16] = {};
    uint32_t position[16] = {};
    for (uint32_t i = 0; i < size; ++i)
        ++lengthCount[lengths[i] & 0x0F];
    lengthCount[0] = 0;
    table.decodePos[0] = 0;
    table.decodeLen[0] = 0;
    uint64_t n = 0;
    for (uint32_t i = 1; i < 16; ++i) {
        n = 2 * (n + lengthCount[i]);
        table.decodeLen[i] = uint32_t(std::min<uint64_t>(n << (15 - i), 0xFFFF));
        position[i] = table.decodePos[i] = table.decodePos[i - 1] + lengthCount[i - 1];
    }
    std::fill(std::begin(table.decodeNum), std::end(table.decodeNum), 0);
    for (uint32_t i = 0; i < size; ++i) {
        if (lengths[i] & 0x0F)
            table.decodeNum[position[lengths[i] & 0x0F]++] = i;
    }
    table.maxNum = size;
}

uint32_t Rar20Unpack::decodeNumber(const DecodeTable &table)
{
    const uint32_t field = getBits() & 0xFFFE;
    uint32_t bits = 1;
    while (bits < 15 && field >= table.decodeLen[bits])
        ++bits;
    addBits(bits);
    const uint32_t n = table.decodePos[bits] + ((field - table.decodeLen[bits - 1]) >> (16 - bits));
    return table.decodeNum[n < table.maxNum ? n : 0];
}

bool Rar20Unpack::readTables()
{
    const uint32_t field = getBits();
    _audioBlock = field & 0x8000;
    if (!(field & 0x4000))
        std::memset(_oldTable, 0, sizeof _oldTable);
    addBits(2);
    uint32_t tableSize;
    if (_audioBlock) {
        _channels = int((field >> 12) & 3) + 1;
        if (_currentChannel >= _channels)
            _currentChannel = 0;
        addBits(2);
        tableSize = kAudioCodes * uint32_t(_channels);
    } else {
        tableSize = kMainCodes + kDistanceCodes + kRepeatCodes;
    }
    uint8_t bitLengths[kBitLengthCodes];
    for (uint8_t &length : bitLengths)
        length = uint8_t(readBits(4));
    DecodeTable bitLengthTable;
    makeDecodeTables(bitLengths, bitLengthTable, kBitLengthCodes);

    uint8_t table[kAudioCodes * 4];
    uint32_t i = 0;
    while (i < tableSize) {
        if (exhausted())
            return false;
        const uint32_t number = decodeNumber(bitLengthTable);
        if (number < 16) {
            table[i] = uint8_t((number + _oldTable[i]) & 0x0F);
            ++i;
        } else if (number == 16) {
            if (i == 0)
                return false;
            for (uint32_t n = readBits(2) + 3; n > 0 && i < tableSize; --n, ++i)
                table[i] = table[i - 1];
        } else {
            const uint32_t n = number == 17 ? readBits(3) + 3 : readBits(7) + 11;
            for (uint32_t k = 0; k < n && i < tableSize; ++k)
                table[i++] = 0;
        }
    }
    if (exhausted())
        return false;
    if (_audioBlock) {
        for (int channel = 0; channel < _channels; ++channel)
            makeDecodeTables(table + channel * kAudioCodes, _md[channel], kAudioCodes);
    } else {
        makeDecodeTables(table, _ld, kMainCodes);
        makeDecodeTables(table + kMainCodes, _dd, kDistanceCodes);
        makeDecodeTables(table + kMainCodes + kDistanceCodes, _rd, kRepeatCodes);
    }
    std::memcpy(_oldTable, table, tableSize);
    return true;
}

// The tables for the next entry of a solid stream may follow the last code of
// this one.
void Rar20Unpack::readLastTables()
{
    if (!hasBytesAhead(5))
        return;
    if (_audioBlock) {
        if (decodeNumber(_md[_currentChannel]) == 256)
            readTables();
    } else if (decodeNumber(_ld) == 269) {
        readTables();
    }
}

void Rar20Unpack::clearState()
{
    clearWindow();
    std::fill(std::begin(_oldDist), std::end(_oldDist), 0);
    _oldDistPtr = 0;
    _lastDist = 0;
    _lastLength = 0;
    _audioBlock = false;
    _channels = 1;
    _currentChannel = 0;
    _channelDelta = 0;
    std::fill(std::begin(_audio), std::end(_audio), AudioVariables{});
    std::memset(_oldTable, 0, sizeof _oldTable);
    _ld = _dd = _rd = DecodeTable{};
    std::fill(std::begin(_md), std::end(_md), DecodeTable{});
}

void Rar20Unpack::copyString(uint32_t length, uint32_t distance)
{
    _lastDist = _oldDist[_oldDistPtr++ & 3] = distance;
    _oldDistPtr &= 3;
    _lastLength = length;
    copyBytes(length, distance);
}

uint8_t Rar20Unpack::decodeAudio(int delta)
{
    AudioVariables &v = _audio[_currentChannel];
    ++v.byteCount;
    v.d4 = v.d3;
    v.d3 = v.d2;
    v.d2 = v.lastDelta - v.d1;
    v.d1 = v.lastDelta;
    int predicted = 8 * v.lastChar + v.k[0] * v.d1 + v.k[1] * v.d2 + v.k[2] * v.d3 + v.k[3] * v.d4
                    + v.k[4] * _channelDelta;
    predicted = (predicted >> 3) & 0xFF;
    // The last character keeps its sign: the prediction uses it unmasked.
    const int ch = predicted - delta;
    const int d = int(int8_t(uint8_t(delta))) * 8;
    const int terms[] = {v.d1, v.d2, v.d3, v.d4, _channelDelta};
    v.dif[0] += uint32_t(std::abs(d));
    for (int t = 0; t < 5; ++t) {
        v.dif[1 + 2 * t] += uint32_t(std::abs(d - terms[t]));
        v.dif[2 + 2 * t] += uint32_t(std::abs(d + terms[t]));
    }
    _channelDelta = v.lastDelta = int8_t(uint8_t(ch - v.lastChar));
    v.lastChar = ch;
    if ((v.byteCount & 0x1F) == 0) {
        uint32_t minDif = v.dif[0];
        int minIndex = 0;
        v.dif[0] = 0;
        for (int i = 1; i < 11; ++i) {
            if (v.dif[i] < minDif) {
                minDif = v.dif[i];
                minIndex = i;
            }
            v.dif[i] = 0;
        }
        if (minIndex > 0) {
            // Odd differences lower a coefficient, even ones raise it.
            int &k = v.k[(minIndex - 1) / 2];
            if (minIndex & 1) {
                if (k >= -16)
                    --k;
            } else if (k < 16) {
                ++k;
            }
        }
    }
    return uint8_t(ch & 0xFF);
}

bool Rar20Unpack::unpack(const uint8_t *packed, size_t packedSize, uint64_t unpackedSize, bool solid,
                         std::vector<uint8_t> *out)
{
    beginEntry(packed, packedSize, unpackedSize, out);
    if (!solid) {
        clearState();
        if (!readTables())
            return false;
    }
    while (!entryDone()) {
        if (exhausted())
            return false;
        if (_audioBlock) {
            const uint32_t number = decodeNumber(_md[_currentChannel]);
            if (number == 256) {
                if (!readTables())
                    return false;
                continue;
            }
            putByte(decodeAudio(int(number)));
            if (++_currentChannel == _channels)
                _currentChannel = 0;
            continue;
        }
        const uint32_t number = decodeNumber(_ld);
        if (number < 256) {
            putByte(uint8_t(number));
        } else if (number > 269) {
            const uint32_t code = number - 270;
            uint32_t length = kLengthBase[code] + 3;
            if (kLengthBits[code])
                length += readBits(kLengthBits[code]);
            const uint32_t distanceCode = decodeNumber(_dd);
            uint32_t distance = kDistanceBase[distanceCode] + 1;
            if (kDistanceBits[distanceCode])
                distance += readBits(kDistanceBits[distanceCode]);
            if (distance >= 0x2000) {
                ++length;
                if (distance >= 0x40000)
                    ++length;
            }
            copyString(length, distance);
        } else if (number == 269) {
            if (!readTables())
                return false;
        } else if (number == 256) {
            copyString(_lastLength, _lastDist);
        } else if (number < 261) {
            const uint32_t distance = _oldDist[(_oldDistPtr - (number - 256)) & 3];
            const uint32_t lengthCode = decodeNumber(_rd);
            uint32_t length = kLengthBase[lengthCode] + 2;
            if (kLengthBits[lengthCode])
                length += readBits(kLengthBits[lengthCode]);
            if (distance >= 0x101) {
                ++length;
                if (distance >= 0x2000) {
                    ++length;
                    if (distance >= 0x40000)
                        ++length;
                }
            }
            copyString(length, distance);
        } else {
            const uint32_t code = number - 261;
            uint32_t distance = kShortBase[code] + 1;
            if (kShortBits[code])
                distance += readBits(kShortBits[code]);
            copyString(2, distance);
        }
    }
    readLastTables();
    endEntry();
    return true;
}
