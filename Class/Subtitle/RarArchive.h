#pragma once
// Reads archives of the RAR 2.x generation: lists the file entries and
// extracts one entry whole into memory (stored entries and the RAR 1.5 and
// 2.0 compressions, solid archives included), checked against its CRC-32.
// RAR 1.x, 2.9/3.x and 5 archives, multi-volume sets and encrypted entries
// are refused with an error that says so.
// Every call reads the archive afresh and keeps no state, so calls may run on
// several threads at once.
#include <cstdint>
#include <string>
#include <vector>

// The most an extracted entry may unpack to: it is produced in memory whole.
inline constexpr uint64_t kRarMaxEntrySize = uint64_t(512) << 20;

struct rar_entry {
    std::string name;        // the stored name up to its first zero byte
    uint16_t nameSize = 0;
    uint64_t packedSize = 0;
    uint64_t unpackedSize = 0;
    uint8_t hostSystem = 0;
    uint64_t fileCrc = 0;
    uint64_t fileTime = 0;   // DOS format
    uint8_t version = 0;     // needed to unpack: 13 to 20 are RAR 1.3 to 2.0
    uint8_t method = 0;      // 0x30 stored
    uint64_t fileAttributes = 0;
    uint16_t flags = 0;
    uint64_t dataOffset = 0; // block start + header size: a file comment may follow the name
};

// The file entries in archive order; 0 with *error set when the archive cannot
// be read or is of a refused kind.
size_t rar_list_entries(const std::string &archivePath, std::vector<rar_entry> &entries,
                        std::string *error = nullptr);

// Extracts the entry whose name matches (case, "/" and "\" aside) into
// output. False with *error set, and output empty, on any failure; an entry
// that unpacks to more than sizeLimit bytes is refused before it is read.
// The archive is mapped, so only its headers and the entries unpacked are
// read.
bool rar_extract_file(std::vector<uint8_t> &output, const std::string &entryName,
                      const std::string &archivePath, std::string *error = nullptr,
                      uint64_t sizeLimit = kRarMaxEntrySize);

// The same over an archive already in memory.
size_t rarListEntries(const uint8_t *data, size_t size, std::vector<rar_entry> &entries, std::string *error);
bool rarExtractEntry(std::vector<uint8_t> &output, const std::string &entryName, const uint8_t *data,
                     size_t size, std::string *error, uint64_t sizeLimit = kRarMaxEntrySize);
