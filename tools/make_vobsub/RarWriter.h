#pragma once
// Writes RAR 2.0 archives of stored entries (what "rar -m0" writes for a RAR
// 2.x archive) and of entries packed with fixed tables, for tests and fuzz
// seeds of the RAR reader.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace RarWriter {

struct Entry {
    Entry(std::string name, std::vector<uint8_t> data, std::string comment = {}, uint16_t extraFlags = 0,
          uint8_t version = 20)
        : name(std::move(name)), data(std::move(data)), comment(std::move(comment)), extraFlags(extraFlags),
          version(version)
    {
    }
    std::string name;
    std::vector<uint8_t> data;
    std::string comment;       // stored after the name inside the header
    uint16_t extraFlags;
    uint8_t version;
    std::vector<uint8_t> packedData; // when not empty: data packed by the RAR 2.0 method
};

// The entries stored, or packed where they carry packed data.
std::vector<uint8_t> storedArchive(const std::vector<Entry> &entries, uint16_t mainFlags = 0);
// Packs a solid stream by the RAR 2.0 method with fixed tables: bytes below
// 128 as literals, and copies of 3 or 4 bytes from 257 to 512 bytes back,
// found anywhere in the stream so far. Gives each entry's packed data; only
// the first carries the tables. Bytes of 128 or more are not supported.
std::vector<std::vector<uint8_t>> rar20PackSolid(const std::vector<std::vector<uint8_t>> &entries);

bool writeFile(const std::string &path, const std::vector<uint8_t> &bytes);

}
