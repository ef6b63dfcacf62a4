#pragma once
// One input of a VobSub set: a file on disk, read through a buffer of its
// own (only the parts looked at are read), or, when the file is missing,
// the memory image of the same-named entry of the RAR archive with the set's
// base name.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct vsub_source {
    std::vector<uint8_t> data;   // the memory image, or the file's buffer
    uint64_t dataStart = 0;      // the file offset of data's first byte
    uint64_t size = 0;           // of the image or file
    uint64_t position = 0;       // read position
    int fd = -1;                 // the file; -1 for a memory image

    vsub_source() = default;
    vsub_source(const vsub_source &) = delete;
    vsub_source &operator=(const vsub_source &) = delete;
    ~vsub_source();
};

// Opens the path; when it cannot be read, extracts the file's name (or,
// failing that, the first entry with the same extension) from the archive
// of the path with its extension replaced by ".rar". A file or entry larger
// than sizeLimit (an entry: than kRarMaxEntrySize too) is not read, and
// *tooLarge (when given) tells so.
std::unique_ptr<vsub_source> vsub_stream_open(const std::string &path, uint64_t sizeLimit = UINT64_MAX,
                                              bool *tooLarge = nullptr);
std::unique_ptr<vsub_source> vsub_stream_from_memory(std::vector<uint8_t> data);
// 1 when one whole record of length bytes was read, else 0.
int vsub_stream_read(void *buffer, size_t length, vsub_source &source);
// 0, or -1 (errno EINVAL) for an origin other than SEEK_SET, SEEK_CUR and
// SEEK_END or a position before the start.
int vsub_stream_seek(vsub_source &source, int64_t offset, int origin);
int64_t vsub_stream_tell(vsub_source &source);
// The next byte (0-255) or -1 at the end.
int vsub_stream_getc(vsub_source &source);
bool vsub_stream_at_end(vsub_source &source);
