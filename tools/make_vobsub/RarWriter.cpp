/*
 * Builds RAR 2.x archives in memory and saves byte vectors to disk. storedArchive lays out the
 * marker, a main header and then a header and body for each entry; a header is complete before
 * appendHeader puts the checksum in its first two bytes. Packing is a separate, earlier step: the
 * caller runs rar20PackSolid over the entries in archive order and places the results in
 * packedData. The plain data must stay in the entry, since the unpacked size and the checksum come
 * from it.
 */
#include "RarWriter.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace RarWriter {

namespace {

uint32_t crc32(const uint8_t *data, size_t length)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

// Low byte first: 0x1234 is written as 34 12.
void put16(std::vector<uint8_t> &out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void put32(std::vector<uint8_t> &out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A header whose first two bytes receive the low half of the CRC-32 of the rest.
void appendHeader(std::vector<uint8_t> &archive, std::vector<uint8_t> header)
{
    // The checksum covers everything from the type byte on, so name and comment must already be in
    // place. The header needs at least its two placeholder bytes, or the length wraps.
    const uint32_t crc = crc32(header.data() + 2, header.size() - 2);
    header[0] = uint8_t(crc);
    header[1] = uint8_t(crc >> 8);
    archive.insert(archive.end(), header.begin(), header.end());
}

}

namespace {

// Bits, most significant first.
struct BitWriter {
    std::vector<uint8_t> bytes;
    // 8 means that the last byte is full, so the first bit opens a new byte and a writer that got
    // no bits stays empty. Unused low bits of the last byte remain zero.
    int used = 8;

    void put(uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            if (used == 8) {
                bytes.push_back(0);
                used = 0;
            }
            if ((value >> i) & 1)
                bytes.back() |= uint8_t(0x80 >> used);
            ++used;
        }
    }
};

// The fixed tables: literals 0-127 of 8 bits (0x80 + byte), copy lengths 3
// and 4 of 2 bits (00, 01), distance codes 16 and 17 of 1 bit.
void putTables(BitWriter &out)
{
    out.put(0, 2); // no audio, a new table
    // Bit lengths of the 19 table codes: 8 -> "0", 18 -> "10", 1 -> "110",
    // 2 -> "1110", 17 -> "1111".
    uint8_t lengths[19] = {};
    lengths[8] = 1;
    lengths[18] = 2;
    lengths[1] = 3;
    lengths[2] = 4;
    lengths[17] = 4;
    for (uint8_t length : lengths)
        out.put(length, 4);
    // Code 18 covers 11 to 138 zeros and code 17 covers 3 to 10, so a remainder of 1 or 2 would
    // wrap in count - 3. The calls below avoid that: 142 splits into 138 and 4, while 42 and 58
    // are single runs.
    const auto zeros = [&](uint32_t count) {
        while (count >= 11) {
            const uint32_t run = std::min<uint32_t>(count, 138);
            out.put(0b10, 2);
            out.put(run - 11, 7);
            count -= run;
        }
        if (count) {
            out.put(0b1111, 4);
            out.put(count - 3, 3);
        }
    };
    for (int i = 0; i < 128; ++i)
        out.put(0, 1);       // length 8
    zeros(142);              // literals 128-255 and codes 256-269
    out.put(0b1110, 4);      // 270: length 2
    out.put(0b1110, 4);      // 271: length 2
    zeros(26 + 16);          // 272-297 and distance codes 0-15
    out.put(0b110, 3);       // distance code 16: length 1
    out.put(0b110, 3);       // distance code 17: length 1
    // The lengths now add up to 298 main, 48 distance and 28 repeat codes, 374 in all; a change to
    // one run has to be balanced in another.
    zeros(30 + 28);          // distance codes 18-47 and the repeat codes
}

}

std::vector<std::vector<uint8_t>> rar20PackSolid(const std::vector<std::vector<uint8_t>> &entries)
{
    std::vector<uint8_t> stream;
    std::vector<std::vector<uint8_t>> packed;
    for (const std::vector<uint8_t> &entry : entries) {
        BitWriter out;
        // An empty first entry still gets the tables, while an empty later entry gives an empty
        // vector.
        if (packed.empty())
            putTables(out);
        size_t at = 0;
        while (at < entry.size()) {
            const size_t here = stream.size();
            size_t bestLength = 0;
            size_t bestDistance = 0;
            // The search reaches back into earlier entries, so a reader must unpack them in this
            // same order. Only a longer match replaces the best one, so the nearest distance wins
            // a tie.
            for (size_t distance = 257; distance <= 512 && distance <= here; ++distance) {
                size_t length = 0;
                while (length < 4 && at + length < entry.size()
                       && stream[here - distance + length] == entry[at + length])
                    ++length;
                if (length >= 3 && length > bestLength) {
                    bestLength = length;
                    bestDistance = distance;
                }
            }
            if (bestLength) {
                out.put(bestLength == 3 ? 0b00 : 0b01, 2);
                // Distance 400 is far: a 1 bit, then 400 - 385 = 15 in 7 bits. With its length
                // code a copy takes 10 bits, against 24 or 32 for the same bytes as literals.
                const bool far = bestDistance > 384;
                out.put(far ? 1 : 0, 1);
                out.put(uint32_t(bestDistance - (far ? 385 : 257)), 7);
            } else {
                out.put(0x80 + (entry[at] & 0x7F), 8);
                bestLength = 1;
            }
            stream.insert(stream.end(), entry.begin() + long(at), entry.begin() + long(at + bestLength));
            at += bestLength;
        }
        packed.push_back(std::move(out.bytes));
    }
    return packed;
}

std::vector<uint8_t> storedArchive(const std::vector<Entry> &entries, uint16_t mainFlags)
{
    std::vector<uint8_t> archive = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
    std::vector<uint8_t> main = {0, 0, 0x73};
    put16(main, mainFlags);
    put16(main, 13);
    put16(main, 0);
    put32(main, 0);
    appendHeader(archive, main);
    for (const Entry &entry : entries) {
        std::vector<uint8_t> comment;
        if (!entry.comment.empty()) {
            // A stored comment sub-block: CRC, type, flags, size, unpacked size, version, method, CRC.
            comment = {0, 0, 0x75, 0, 0};
            put16(comment, uint32_t(13 + entry.comment.size()));
            put16(comment, uint32_t(entry.comment.size()));
            comment.push_back(15);
            comment.push_back(0x30);
            put16(comment, crc32(reinterpret_cast<const uint8_t *>(entry.comment.data()), entry.comment.size()) & 0xFFFF);
            comment.insert(comment.end(), entry.comment.begin(), entry.comment.end());
        }
        std::vector<uint8_t> header = {0, 0, 0x74};
        put16(header, 0x8000 | entry.extraFlags | (comment.empty() ? 0 : 0x0008));
        // The fixed part is 32 bytes: a 5-byte name and a 2-byte comment, itself a 15-byte block,
        // give 52. The field has 16 bits, so name and comment block together may take at most
        // 65,503 bytes.
        put16(header, uint32_t(32 + entry.name.size() + comment.size()));
        const bool packed = !entry.packedData.empty();
        const std::vector<uint8_t> &body = packed ? entry.packedData : entry.data;
        put32(header, uint32_t(body.size()));
        put32(header, uint32_t(entry.data.size()));
        header.push_back(3);
        put32(header, crc32(entry.data.data(), entry.data.size()));
        put32(header, 0x5A8E0000);
        header.push_back(entry.version);
        header.push_back(packed ? 0x33 : 0x30);
        put16(header, uint32_t(entry.name.size()));
        put32(header, 0x81A4);
        header.insert(header.end(), entry.name.begin(), entry.name.end());
        header.insert(header.end(), comment.begin(), comment.end());
        appendHeader(archive, header);
        archive.insert(archive.end(), body.begin(), body.end());
    }
    return archive;
}

bool writeFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    // The flush brings out errors of buffered writes, because the result of the closing fclose is
    // not looked at. A failed write can leave a partial file.
    return file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size()
           && std::fflush(file.get()) == 0;
}

}
