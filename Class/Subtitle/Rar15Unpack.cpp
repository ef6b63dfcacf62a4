#include "Subtitle/Rar15Unpack.h"

#include <algorithm>
#include <cstring>

namespace {

// The fixed codes of lengths, distance places, literal places and flags.
constexpr uint32_t kDecL1[] = {0x8000, 0xa000, 0xc000, 0xd000, 0xe000, 0xea00, 0xee00, 0xf000, 0xf200, 0xf200,
                               0xffff};
constexpr uint32_t kPosL1[] = {0, 0, 0, 2, 3, 5, 7, 11, 16, 20, 24, 32, 32};
constexpr uint32_t kDecL2[] = {0xa000, 0xc000, 0xd000, 0xe000, 0xea00, 0xee00, 0xf000, 0xf200, 0xf240, 0xffff};
constexpr uint32_t kPosL2[] = {0, 0, 0, 0, 5, 7, 9, 13, 18, 22, 26, 34, 36};
constexpr uint32_t kDecHf0[] = {0x8000, 0xc000, 0xe000, 0xf200, 0xf200, 0xf200, 0xf200, 0xf200, 0xffff};
constexpr uint32_t kPosHf0[] = {0, 0, 0, 0, 0, 8, 16, 24, 33, 33, 33, 33, 33};
constexpr uint32_t kDecHf1[] = {0x2000, 0xc000, 0xe000, 0xf000, 0xf200, 0xf200, 0xf7e0, 0xffff};
constexpr uint32_t kPosHf1[] = {0, 0, 0, 0, 0, 0, 4, 44, 60, 76, 80, 80, 127};
constexpr uint32_t kDecHf2[] = {0x1000, 0x2400, 0x8000, 0xc000, 0xfa00, 0xffff, 0xffff, 0xffff};
constexpr uint32_t kPosHf2[] = {0, 0, 0, 0, 0, 0, 2, 7, 53, 117, 233, 0, 0};
constexpr uint32_t kDecHf3[] = {0x0800, 0x2400, 0xee00, 0xfe80, 0xffff, 0xffff, 0xffff};
constexpr uint32_t kPosHf3[] = {0, 0, 0, 0, 0, 0, 0, 2, 16, 218, 251, 0, 0};
constexpr uint32_t kDecHf4[] = {0xff00, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff};
constexpr uint32_t kPosHf4[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0};

// The short-match length codes: their bit counts and patterns, in the two
// sets chosen by the average short length. The second entry of the first
// set and the fourth of the second are 3 or 4 bits as the stream switches.
constexpr uint32_t kShortLen1[] = {1, 3, 4, 4, 5, 6, 7, 8, 8, 4, 4, 5, 6, 6, 4};
constexpr uint32_t kShortXor1[] = {0, 0xa0, 0xd0, 0xe0, 0xf0, 0xf8, 0xfc, 0xfe, 0xff, 0xc0, 0x80, 0x90, 0x98, 0x9c, 0xb0};
constexpr uint32_t kShortLen2[] = {2, 3, 3, 3, 4, 4, 5, 6, 6, 4, 4, 5, 6, 6, 4};
constexpr uint32_t kShortXor2[] = {0, 0x40, 0x60, 0xa0, 0xd0, 0xe0, 0xf0, 0xf8, 0xfc, 0xc0, 0x80, 0x90, 0x98, 0x9c, 0xb0};
constexpr uint32_t kShortCodes = std::size(kShortLen1);

}

Rar15Unpack::Rar15Unpack() = default;

uint32_t Rar15Unpack::decodeNumber(const FixedCode &code)
{
    const uint32_t field = getBits() & 0xfff0;
    uint32_t length = code.startLength;
    uint32_t i = 0;
    while (code.limits[i] <= field) {
        ++i;
        ++length;
    }
    addBits(length);
    return ((field - (i ? code.limits[i - 1] : 0)) >> (16 - length)) + code.positions[length];
}

void Rar15Unpack::resetCounts(uint16_t *symbols, uint8_t *places)
{
    // Every symbol's use count restarts from its rank in eight groups of 32.
    for (int group = 7; group >= 0; --group)
        for (int j = 0; j < 32; ++j, ++symbols)
            *symbols = uint16_t((*symbols & ~0xff) | group);
    std::memset(places, 0, 256);
    for (int group = 6; group >= 0; --group)
        places[group] = uint8_t((7 - group) * 32);
}

void Rar15Unpack::initTables()
{
    for (uint32_t i = 0; i < 256; ++i) {
        _chSet[i] = _chSetB[i] = uint16_t(i << 8);
        _chSetA[i] = uint16_t(i);
        _chSetC[i] = uint16_t(((~i + 1) & 0xff) << 8);
    }
    std::memset(_nToPl, 0, sizeof _nToPl);
    std::memset(_nToPlB, 0, sizeof _nToPlB);
    std::memset(_nToPlC, 0, sizeof _nToPlC);
    resetCounts(_chSetB, _nToPlB);
}

void Rar15Unpack::clearState()
{
    clearWindow();
    std::fill(std::begin(_oldDist), std::end(_oldDist), 0);
    _oldDistPtr = 0;
    _lastDist = _lastLength = 0;
    _avrPlcB = _avrLn1 = _avrLn2 = _avrLn3 = _numHuf = _buf60 = 0;
    _avrPlc = 0x3500;
    _maxDist3 = 0x2001;
    _nhfb = _nlzb = 0x80;
    initTables();
}

// The next eight flags, each telling a literal from a match.
bool Rar15Unpack::readFlags()
{
    const uint32_t place = decodeNumber({5, kDecHf2, kPosHf2});
    if (place >= 256)
        return false;
    uint32_t flags;
    uint32_t newPlace;
    for (;;) {
        flags = _chSetC[place];
        _flagBuf = flags >> 8;
        newPlace = _nToPlC[flags++ & 0xff]++;
        if ((flags & 0xff) != 0)
            break;
        resetCounts(_chSetC, _nToPlC);
    }
    _chSetC[place] = _chSetC[newPlace];
    _chSetC[newPlace] = uint16_t(flags);
    return true;
}

bool Rar15Unpack::shortMatch()
{
    _numHuf = 0;
    uint32_t field = getBits();
    if (_lCount == 2) {
        addBits(1);
        if (field >= 0x8000) {
            copyBytes(_lastLength, _lastDist);
            return true;
        }
        field <<= 1;
        _lCount = 0;
    }
    field >>= 8;

    const bool firstSet = _avrLn1 < 37;
    const uint32_t *lengths = firstSet ? kShortLen1 : kShortLen2;
    const uint32_t *patterns = firstSet ? kShortXor1 : kShortXor2;
    const uint32_t switched = firstSet ? 1 : 3;
    uint32_t length = 0;
    uint32_t bits = 0;
    for (; length < kShortCodes; ++length) {
        bits = length == switched ? _buf60 + 3 : lengths[length];
        if (((field ^ patterns[length]) & ~(0xffu >> bits) & 0xff) == 0)
            break;
    }
    if (length == kShortCodes)
        return false;
    addBits(bits);

    if (length >= 9) {
        if (length == 9) {
            ++_lCount;
            copyBytes(_lastLength, _lastDist);
            return true;
        }
        if (length == 14) {
            _lCount = 0;
            length = decodeNumber({3, kDecL2, kPosL2}) + 5;
            const uint32_t distance = (getBits() >> 1) | 0x8000;
            addBits(15);
            _lastLength = length;
            _lastDist = distance;
            copyBytes(length, distance);
            return true;
        }
        _lCount = 0;
        const uint32_t code = length;
        const uint32_t distance = _oldDist[(_oldDistPtr - (code - 9)) & 3];
        length = decodeNumber({2, kDecL1, kPosL1}) + 2;
        // Code 10 with the longest length switches the short code sets.
        if (length == 0x101 && code == 10) {
            _buf60 ^= 1;
            return true;
        }
        if (distance > 256)
            ++length;
        if (distance >= _maxDist3)
            ++length;
        _oldDist[_oldDistPtr++] = distance;
        _oldDistPtr &= 3;
        _lastLength = length;
        _lastDist = distance;
        copyBytes(length, distance);
        return true;
    }

    _lCount = 0;
    _avrLn1 += length;
    _avrLn1 -= _avrLn1 >> 4;
    int place = int(decodeNumber({5, kDecHf2, kPosHf2}) & 0xff);
    uint32_t distance = _chSetA[place];
    if (--place != -1) {
        _chSetA[place + 1] = _chSetA[place];
        _chSetA[place] = uint16_t(distance);
    }
    length += 2;
    _oldDist[_oldDistPtr++] = ++distance;
    _oldDistPtr &= 3;
    _lastLength = length;
    _lastDist = distance;
    copyBytes(length, distance);
    return true;
}

void Rar15Unpack::longMatch()
{
    _numHuf = 0;
    _nlzb += 16;
    if (_nlzb > 0xff) {
        _nlzb = 0x90;
        _nhfb >>= 1;
    }
    const uint32_t oldAvr2 = _avrLn2;

    uint32_t length;
    uint32_t field = getBits();
    if (_avrLn2 >= 122) {
        length = decodeNumber({3, kDecL2, kPosL2});
    } else if (_avrLn2 >= 64) {
        length = decodeNumber({2, kDecL1, kPosL1});
    } else if (field < 0x100) {
        length = field;
        addBits(16);
    } else {
        for (length = 0; ((field << length) & 0x8000) == 0; ++length) {
        }
        addBits(length + 1);
    }
    _avrLn2 += length;
    _avrLn2 -= _avrLn2 >> 5;

    uint32_t place;
    if (_avrPlcB > 0x28ff)
        place = decodeNumber({5, kDecHf2, kPosHf2});
    else if (_avrPlcB > 0x6ff)
        place = decodeNumber({5, kDecHf1, kPosHf1});
    else
        place = decodeNumber({4, kDecHf0, kPosHf0});
    _avrPlcB += place;
    _avrPlcB -= _avrPlcB >> 8;

    uint32_t distance;
    uint32_t newPlace;
    for (;;) {
        distance = _chSetB[place & 0xff];
        newPlace = _nToPlB[distance++ & 0xff]++;
        if (distance & 0xff)
            break;
        resetCounts(_chSetB, _nToPlB);
    }
    _chSetB[place & 0xff] = _chSetB[newPlace];
    _chSetB[newPlace] = uint16_t(distance);

    distance = ((distance & 0xff00) | (getBits() >> 8)) >> 1;
    addBits(7);

    const uint32_t oldAvr3 = _avrLn3;
    if (length != 1 && length != 4) {
        if (length == 0 && distance <= _maxDist3) {
            ++_avrLn3;
            _avrLn3 -= _avrLn3 >> 8;
        } else if (_avrLn3 > 0) {
            --_avrLn3;
        }
    }
    length += 3;
    if (distance >= _maxDist3)
        ++length;
    if (distance <= 256)
        length += 8;
    _maxDist3 = oldAvr3 > 0xb0 || (_avrPlc >= 0x2a00 && oldAvr2 < 0x40) ? 0x7f00 : 0x2001;
    _oldDist[_oldDistPtr++] = distance;
    _oldDistPtr &= 3;
    _lastLength = length;
    _lastDist = distance;
    copyBytes(length, distance);
}

void Rar15Unpack::literal()
{
    const uint32_t field = getBits();
    int place;
    if (_avrPlc > 0x75ff)
        place = int(decodeNumber({8, kDecHf4, kPosHf4}));
    else if (_avrPlc > 0x5dff)
        place = int(decodeNumber({6, kDecHf3, kPosHf3}));
    else if (_avrPlc > 0x35ff)
        place = int(decodeNumber({5, kDecHf2, kPosHf2}));
    else if (_avrPlc > 0x0dff)
        place = int(decodeNumber({5, kDecHf1, kPosHf1}));
    else
        place = int(decodeNumber({4, kDecHf0, kPosHf0}));
    place &= 0xff;
    if (_stMode) {
        if (place == 0 && field > 0xfff)
            place = 0x100;
        if (--place == -1) {
            // Place 0 in byte mode: leave the mode, or a short match.
            const uint32_t bits = getBits();
            addBits(1);
            if (bits & 0x8000) {
                _numHuf = 0;
                _stMode = false;
                return;
            }
            const uint32_t length = (bits & 0x4000) ? 4 : 3;
            addBits(1);
            uint32_t distance = decodeNumber({5, kDecHf2, kPosHf2});
            distance = (distance << 5) | (getBits() >> 11);
            addBits(5);
            copyBytes(length, distance);
            return;
        }
    } else if (_numHuf++ >= 16 && _flagsCnt == 0) {
        _stMode = true;
    }
    _avrPlc += uint32_t(place);
    _avrPlc -= _avrPlc >> 8;
    _nhfb += 16;
    if (_nhfb > 0xff) {
        _nhfb = 0x90;
        _nlzb >>= 1;
    }

    putByte(uint8_t(_chSet[place] >> 8));

    uint32_t symbol;
    uint32_t newPlace;
    for (;;) {
        symbol = _chSet[place];
        newPlace = _nToPl[symbol++ & 0xff]++;
        if ((symbol & 0xff) <= 0xa1)
            break;
        resetCounts(_chSet, _nToPl);
    }
    _chSet[place] = _chSet[newPlace];
    _chSet[newPlace] = uint16_t(symbol);
}

bool Rar15Unpack::unpack(const uint8_t *packed, size_t packedSize, uint64_t unpackedSize, bool solid,
                         std::vector<uint8_t> *out)
{
    beginEntry(packed, packedSize, unpackedSize, out);
    if (!solid)
        clearState();
    _flagsCnt = 0;
    _flagBuf = 0;
    _stMode = false;
    _lCount = 0;
    if (!entryDone()) {
        if (!readFlags())
            return false;
        _flagsCnt = 8;
    }
    // Flag bits, most significant first: a set bit, or a clear bit and a set
    // bit, give a literal and a long match (which is which follows the one
    // more frequent of late); two clear bits a short match.
    const auto nextFlag = [&] {
        if (--_flagsCnt < 0) {
            if (!readFlags())
                return -1;
            _flagsCnt = 7;
        }
        const int flag = (_flagBuf & 0x80) ? 1 : 0;
        _flagBuf <<= 1;
        return flag;
    };
    while (!entryDone()) {
        if (exhausted())
            return false;
        if (_stMode) {
            literal();
            continue;
        }
        const int first = nextFlag();
        const int second = first == 0 ? nextFlag() : 0;
        if (first < 0 || second < 0)
            return false;
        if (first == 0 && second == 0) {
            if (!shortMatch())
                return false;
        } else if ((_nlzb > _nhfb) == (first == 1)) {
            longMatch();
        } else {
            literal();
        }
    }
    endEntry();
    return true;
}
