#include "Subtitle/RarArchive.h"

#include "Subtitle/Crc32.h"
#include "Subtitle/MappedFile.h"
#include "Subtitle/Rar15Unpack.h"
#include "Subtitle/Rar20Unpack.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace {

constexpr uint8_t kMarker[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};
constexpr uint8_t kAlternativeMarker[7] = {0x55, 0x6E, 0x69, 0x71, 0x75, 0x45, 0x21};
constexpr uint8_t kRar5Marker[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x01};
constexpr uint8_t kRar14Marker[4] = {0x52, 0x45, 0x7E, 0x5E};

constexpr size_t kMainHeaderSize = 13;
constexpr size_t kFileHeaderSize = 32;

enum BlockType : uint8_t {
    kFileBlock = 0x74,
    kOldSubBlock = 0x77,  // ends the walk
    kNewSubBlock = 0x7A,  // RAR 2.9 and later
    kEndBlock = 0x7B,     // RAR 2.9 and later
};

enum MainFlags : uint16_t {
    kVolume = 0x0001,
    kSolid = 0x0008,
    kEncryptedHeaders = 0x0080,
    kFirstVolume = 0x0100,
};

enum FileFlags : uint16_t {
    kSplitBefore = 0x0001,
    kSplitAfter = 0x0002,
    kEncrypted = 0x0004,
    kSolidContinues = 0x0010,
    kWindowMask = 0x00E0,
    kDirectory = 0x00E0,
    kLargeSizes = 0x0100,
    kSalt = 0x0400,
    kExtendedTime = 0x1000,
    kHasData = 0x8000,
};

constexpr uint8_t kStored = 0x30;
constexpr uint8_t kOldestVersion = 13;
constexpr uint8_t kRar20Version = 20;
constexpr uint8_t kRar29Version = 29;

uint16_t le16(const uint8_t *p)
{
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t le32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

struct Listing {
    bool solid = false;
    std::vector<rar_entry> entries;
};

bool fail(std::string *error, const std::string &message)
{
    if (error)
        *error = message;
    return false;
}

bool readMarker(const uint8_t *data, size_t size, std::string *error)
{
    if (size >= 7 && (std::memcmp(data, kMarker, 7) == 0 || std::memcmp(data, kAlternativeMarker, 7) == 0))
        return true;
    if (size >= 7 && std::memcmp(data, kRar5Marker, 7) == 0)
        return fail(error, "RAR 5 archives are not supported");
    if (size >= 4 && std::memcmp(data, kRar14Marker, 4) == 0)
        return fail(error, "RAR 1.x archives are not supported");
    return fail(error, "not a RAR archive");
}

bool refusedFileFlags(uint16_t flags, uint8_t version, std::string *error)
{
    if (flags & (kSplitBefore | kSplitAfter))
        return !fail(error, "multi-volume archives are not supported");
    if ((flags & (kLargeSizes | kSalt | kExtendedTime)) || version >= kRar29Version)
        return !fail(error, "RAR 2.9/3.x archives are not supported");
    return false;
}

// Walks the block chain: the main header, then every block up to an old
// sub-block or the end of the data, keeping the file headers.
bool walkArchive(const uint8_t *data, size_t size, Listing &listing, std::string *error)
{
    if (!readMarker(data, size, error))
        return false;
    if (size < 7 + kMainHeaderSize)
        return fail(error, "the main header is cut short");
    const uint8_t *main = data + 7;
    const uint16_t mainFlags = le16(main + 3);
    const uint16_t mainSize = le16(main + 5);
    if (mainSize < kMainHeaderSize)
        return fail(error, "the main header is damaged");
    if (mainFlags & (kVolume | kFirstVolume))
        return fail(error, "multi-volume archives are not supported");
    if (mainFlags & kEncryptedHeaders)
        return fail(error, "RAR 2.9/3.x archives are not supported");
    listing.solid = mainFlags & kSolid;

    uint64_t start = 7 + uint64_t(mainSize);
    while (start + 7 <= size) {
        const uint8_t *block = data + start;
        const uint8_t type = block[2];
        const uint16_t flags = le16(block + 3);
        const uint16_t headerSize = le16(block + 5);
        if (headerSize < 7)
            return fail(error, "a block header is damaged");
        if (type == kOldSubBlock)
            break;
        if (type == kNewSubBlock || type == kEndBlock)
            return fail(error, "RAR 2.9/3.x archives are not supported");
        uint64_t dataSize = 0;
        if (type == kFileBlock) {
            if (start + kFileHeaderSize > size)
                break;
            rar_entry entry;
            entry.flags = flags;
            entry.packedSize = le32(block + 7);
            entry.unpackedSize = le32(block + 11);
            entry.hostSystem = block[15];
            entry.fileCrc = le32(block + 16);
            entry.fileTime = le32(block + 20);
            entry.version = block[24];
            entry.method = block[25];
            entry.nameSize = le16(block + 26);
            entry.fileAttributes = le32(block + 28);
            if (headerSize < kFileHeaderSize + entry.nameSize || start + headerSize > size)
                return fail(error, "a file header is damaged");
            if (refusedFileFlags(flags, entry.version, error))
                return false;
            const char *name = reinterpret_cast<const char *>(block + kFileHeaderSize);
            entry.name.assign(name, strnlen(name, entry.nameSize));
            entry.dataOffset = start + headerSize;
            dataSize = entry.packedSize;
            listing.entries.push_back(std::move(entry));
        } else if (flags & kHasData) {
            if (start + 11 > size)
                break;
            dataSize = le32(block + 7);
        }
        start += headerSize + dataSize;
    }
    return true;
}

std::string matchableName(const std::string &name)
{
    std::string out = name.substr(0, 512);
    for (char &c : out) {
        if (c == '\\' || c == '/')
            c = '_';
        else if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return out;
}

bool isDirectory(const rar_entry &entry)
{
    return (entry.flags & kWindowMask) == kDirectory;
}

// Checks that an entry can be unpacked by this reader.
bool checkUnpackable(const rar_entry &entry, size_t archiveSize, std::string *error)
{
    const std::string quoted = "entry \"" + entry.name + "\"";
    if (entry.version < kOldestVersion || entry.version > kRar20Version)
        return fail(error, quoted + " needs RAR version " + std::to_string(entry.version / 10) + "."
                               + std::to_string(entry.version % 10) + ", not supported");
    if (entry.flags & kEncrypted)
        return fail(error, quoted + " is encrypted, and encrypted entries are not read");
    if (entry.dataOffset + entry.packedSize > archiveSize)
        return fail(error, quoted + " is cut short");
    return true;
}

// The two decompressions; a solid stream continues in the one its first
// packed entry used.
struct Decoders {
    Rar15Unpack rar15;
    Rar20Unpack rar20;
    std::optional<bool> streamIsRar20;
};

bool unpackEntry(Decoders &decoders, const rar_entry &entry, bool continues, const uint8_t *data,
                 std::vector<uint8_t> *output, std::string *error)
{
    const uint8_t *packed = data + entry.dataOffset;
    if (entry.method == kStored) {
        if (output)
            output->assign(packed, packed + std::min(entry.packedSize, entry.unpackedSize));
        return true;
    }
    if (entry.unpackedSize == 0)
        return true;
    const bool rar20 = entry.version >= kRar20Version;
    if (continues && decoders.streamIsRar20 && *decoders.streamIsRar20 != rar20)
        return fail(error, "entry \"" + entry.name + "\" continues a solid stream of the other RAR method, not supported");
    if (!continues)
        decoders.streamIsRar20 = rar20;
    if (output)
        output->reserve(size_t(std::min<uint64_t>(entry.unpackedSize, 1u << 20)));
    const bool unpacked = rar20 ? decoders.rar20.unpack(packed, size_t(entry.packedSize), entry.unpackedSize, continues, output)
                                : decoders.rar15.unpack(packed, size_t(entry.packedSize), entry.unpackedSize, continues, output);
    if (!unpacked)
        return fail(error, "entry \"" + entry.name + "\" is damaged");
    return true;
}

void prefix(std::string *error, const std::string &path)
{
    if (error && error->rfind(path, 0) != 0)
        *error = path + ": " + *error;
}

}

size_t rarListEntries(const uint8_t *data, size_t size, std::vector<rar_entry> &entries, std::string *error)
{
    Listing listing;
    entries.clear();
    if (!walkArchive(data, size, listing, error))
        return 0;
    entries = std::move(listing.entries);
    return entries.size();
}

bool rarExtractEntry(std::vector<uint8_t> &output, const std::string &entryName, const uint8_t *data,
                     size_t size, std::string *error, uint64_t sizeLimit)
{
    output.clear();
    Listing listing;
    if (!walkArchive(data, size, listing, error))
        return false;
    const std::string wanted = matchableName(entryName);
    const auto found = std::find_if(listing.entries.begin(), listing.entries.end(),
                                    [&](const rar_entry &e) { return matchableName(e.name) == wanted; });
    if (found == listing.entries.end())
        return fail(error, "no entry \"" + entryName + "\"");
    if (isDirectory(*found))
        return fail(error, "entry \"" + found->name + "\" is a folder");
    if (found->unpackedSize > sizeLimit)
        return fail(error, "entry \"" + found->name + "\" unpacks to " + std::to_string(found->unpackedSize)
                               + " bytes, more than the " + std::to_string(sizeLimit) + " bytes read from an archive");

    // In a solid archive every earlier packed entry runs through the window.
    auto decoders = std::make_unique<Decoders>();
    for (auto it = listing.solid ? listing.entries.begin() : found; it != found; ++it) {
        if (isDirectory(*it) || it->method == kStored)
            continue;
        if (!checkUnpackable(*it, size, error)
            || !unpackEntry(*decoders, *it, it->flags & kSolidContinues, data, nullptr, error))
            return false;
    }
    const bool continues = listing.solid && (found->flags & kSolidContinues);
    if (!checkUnpackable(*found, size, error)
        || !unpackEntry(*decoders, *found, continues, data, &output, error)) {
        output.clear();
        return false;
    }
    if (output.size() != found->unpackedSize || crc32Of(output.data(), output.size()) != found->fileCrc) {
        output.clear();
        return fail(error, "entry \"" + found->name + "\" fails its CRC-32 check");
    }
    return true;
}

size_t rar_list_entries(const std::string &archivePath, std::vector<rar_entry> &entries, std::string *error)
{
    entries.clear();
    const MappedFile archive(archivePath);
    if (!archive.isOpen()) {
        fail(error, archivePath + ": cannot be opened");
        return 0;
    }
    const size_t count = rarListEntries(archive.data(), archive.size(), entries, error);
    if (!count)
        prefix(error, archivePath);
    return count;
}

bool rar_extract_file(std::vector<uint8_t> &output, const std::string &entryName, const std::string &archivePath,
                      std::string *error, uint64_t sizeLimit)
{
    output.clear();
    const MappedFile archive(archivePath);
    if (!archive.isOpen())
        return fail(error, archivePath + ": cannot be opened");
    if (rarExtractEntry(output, entryName, archive.data(), archive.size(), error, sizeLimit))
        return true;
    prefix(error, archivePath);
    return false;
}
