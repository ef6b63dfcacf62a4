#pragma once
// The RAR 2.0 decompression: Huffman-coded LZ77 with a four-distance cache
// and the multimedia (audio) mode with one table per channel, into a 1 MiB
// window. The window, tables and audio state persist between entries so that
// the entries of a solid archive continue one stream.
#include "Subtitle/RarLzWindow.h"

class Rar20Unpack : private RarLzWindow {
public:
    Rar20Unpack();

    // Decodes one entry's packed data until unpackedSize bytes are produced.
    // Unless solid is set the state is cleared and new tables are read first.
    // Bytes are appended to *out when it is given. False when the data is
    // damaged or ends before the entry does.
    bool unpack(const uint8_t *packed, size_t packedSize, uint64_t unpackedSize, bool solid,
                std::vector<uint8_t> *out);

    using RarLzWindow::kWindowSize;

private:
    struct DecodeTable {
        uint32_t maxNum = 0;
        uint32_t decodeLen[16] = {};
        uint32_t decodePos[16] = {};
        uint32_t decodeNum[298] = {};
    };
    struct AudioVariables {
        int k[5] = {};
        int d1 = 0, d2 = 0, d3 = 0, d4 = 0;
        int lastDelta = 0;
        uint32_t dif[11] = {};
        uint32_t byteCount = 0;
        int lastChar = 0;
    };

    uint32_t decodeNumber(const DecodeTable &table);
    static void makeDecodeTables(const uint8_t *lengths, DecodeTable &table, uint32_t size);
    bool readTables();
    void readLastTables();
    void clearState();
    void copyString(uint32_t length, uint32_t distance);
    uint8_t decodeAudio(int delta);

    uint32_t _oldDist[4] = {};
    uint32_t _oldDistPtr = 0;
    uint32_t _lastDist = 0;
    uint32_t _lastLength = 0;
    DecodeTable _ld, _dd, _rd;
    DecodeTable _md[4];
    uint8_t _oldTable[257 * 4] = {};
    bool _audioBlock = false;
    int _channels = 1;
    int _currentChannel = 0;
    int _channelDelta = 0;
    AudioVariables _audio[4];
};
