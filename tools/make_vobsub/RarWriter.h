#pragma once
// Writes RAR 2.0 archives of stored entries (what "rar -m0" writes for a RAR
// 2.x archive), for tests and fuzz seeds of the RAR reader.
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
};

std::vector<uint8_t> storedArchive(const std::vector<Entry> &entries, uint16_t mainFlags = 0);
bool writeFile(const std::string &path, const std::vector<uint8_t> &bytes);

}
