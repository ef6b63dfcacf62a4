#include "RarWriter.h"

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
    const uint32_t crc = crc32(header.data() + 2, header.size() - 2);
    header[0] = uint8_t(crc);
    header[1] = uint8_t(crc >> 8);
    archive.insert(archive.end(), header.begin(), header.end());
}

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
        put16(header, uint32_t(32 + entry.name.size() + comment.size()));
        put32(header, uint32_t(entry.data.size()));
        put32(header, uint32_t(entry.data.size()));
        header.push_back(3);
        put32(header, crc32(entry.data.data(), entry.data.size()));
        put32(header, 0x5A8E0000);
        header.push_back(entry.version);
        header.push_back(0x30);
        put16(header, uint32_t(entry.name.size()));
        put32(header, 0x81A4);
        header.insert(header.end(), entry.name.begin(), entry.name.end());
        header.insert(header.end(), comment.begin(), comment.end());
        appendHeader(archive, header);
        archive.insert(archive.end(), entry.data.begin(), entry.data.end());
    }
    return archive;
}

bool writeFile(const std::string &path, const std::vector<uint8_t> &bytes)
{
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    return file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size()
           && std::fflush(file.get()) == 0;
}

}
