#pragma once
// The RAR 1.5 decompression (entries that need version 13 to 15): LZ77
// with adaptive codes, where literals, distances and flag bytes are coded
// by their place in tables that are reordered as symbols are used, and a
// byte mode for runs of literals. The state persists between entries so
// that the entries of a solid archive continue one stream.
#include "Subtitle/RarLzWindow.h"

class Rar15Unpack : private RarLzWindow {
public:
    Rar15Unpack();

    // Decodes one entry's packed data until unpackedSize bytes are produced.
    // Unless solid is set the state is cleared first. Bytes are appended to
    // *out when it is given. False when the data is damaged or ends before
    // the entry does.
    bool unpack(const uint8_t *packed, size_t packedSize, uint64_t unpackedSize, bool solid,
                std::vector<uint8_t> *out);

private:
    // A fixed code: the limits of its code lengths and the first symbol of
    // each length.
    struct FixedCode {
        uint32_t startLength;
        const uint32_t *limits;
        const uint32_t *positions;
    };
    uint32_t decodeNumber(const FixedCode &code);
    void clearState();
    void initTables();
    static void resetCounts(uint16_t *symbols, uint8_t *places);
    bool readFlags();
    bool shortMatch();
    void longMatch();
    void literal();

    uint16_t _chSet[256] = {};
    uint16_t _chSetA[256] = {};
    uint16_t _chSetB[256] = {};
    uint16_t _chSetC[256] = {};
    uint8_t _nToPl[256] = {};
    uint8_t _nToPlB[256] = {};
    uint8_t _nToPlC[256] = {};
    uint32_t _avrPlc = 0, _avrPlcB = 0, _avrLn1 = 0, _avrLn2 = 0, _avrLn3 = 0;
    uint32_t _buf60 = 0;
    uint32_t _numHuf = 0;
    uint32_t _nhfb = 0, _nlzb = 0;
    uint32_t _maxDist3 = 0;
    uint32_t _flagBuf = 0;
    int _flagsCnt = 0;
    bool _stMode = false;
    int _lCount = 0;
    uint32_t _oldDist[4] = {};
    uint32_t _oldDistPtr = 0;
    uint32_t _lastDist = 0;
    uint32_t _lastLength = 0;
};
