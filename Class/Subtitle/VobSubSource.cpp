/*
 * Gives files and memory images one interface for reading, seeking and telling. A descriptor of -1
 * marks an image, which lies whole in the data vector; for a file that vector is a window which
 * moves along with the reads. Reads go through makeReadable, which refills the window when the
 * wanted bytes are not inside it, while a seek only changes the position and touches no file.
 */
#include "Subtitle/VobSubSource.h"

#include "Subtitle/RarArchive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A file is read this much at a time: a few packs of a packet file.
constexpr size_t kFileBufferSize = 64 * 1024;

bool endsWithIgnoringCase(const std::string &text, const std::string &suffix)
{
    return text.size() >= suffix.size()
           && strcasecmp(text.c_str() + text.size() - suffix.size(), suffix.c_str()) == 0;
}

// The archive of the path is the path up to its last "." plus ".rar"; the
// entry is the file name, or the first entry with the same extension. An
// entry larger than the limit is not read (tooLarge true).
bool extractFromArchive(const std::string &path, std::vector<uint8_t> &data, uint64_t sizeLimit, bool &tooLarge)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot counts only after the last slash: "/a.b/film" has no extension and leads to
    // "/a.b/film.rar", while "/a/film.sub" leads to "/a/film.rar".
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string archive = (hasExtension ? path.substr(0, dot) : path) + ".rar";
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    sizeLimit = std::min(sizeLimit, kRarMaxEntrySize);
    if (rar_extract_file(data, name, archive, nullptr, sizeLimit))
        return true;
    // The first attempt does not say why it failed. Walking the list finds an oversized entry by
    // its extension and can report it.
    std::vector<rar_entry> entries;
    if (!hasExtension || rar_list_entries(archive, entries) == 0)
        return false;
    const std::string extension = path.substr(dot);
    for (const rar_entry &entry : entries) {
        if (!endsWithIgnoringCase(entry.name, extension))
            continue;
        // The search goes on after an oversized entry, so tooLarge may be true although a later
        // entry was extracted. Callers must look at the result first.
        if (entry.unpackedSize > sizeLimit)
            tooLarge = true;
        else if (rar_extract_file(data, entry.name, archive, nullptr, sizeLimit))
            return true;
    }
    return false;
}

// Opens a regular file for reading through the buffer; false when the path
// is not one, or (tooLarge true) the file is larger than the limit.
bool openFile(const std::string &path, vsub_source &source, uint64_t sizeLimit, bool &tooLarge)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status {};
    // The opened descriptor is examined, not the path, so the answer holds for the file that will
    // be read.
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return false;
    }
    if (uint64_t(status.st_size) > sizeLimit) {
        tooLarge = true;
        ::close(fd);
        return false;
    }
    // From here the source owns the descriptor and closes it on destruction; the failing paths
    // above close it themselves.
    source.fd = fd;
    source.size = uint64_t(status.st_size);
    return true;
}

// Makes the bytes [position, position + length) readable from data; false
// when they are not all there.
bool makeReadable(vsub_source &source, size_t length)
{
    // Subtracting avoids an overflow of position + length, and the first test keeps the
    // subtraction from wrapping.
    if (source.position > source.size || source.size - source.position < length)
        return false;
    if (source.fd < 0
        || (source.position >= source.dataStart && source.position + length <= source.dataStart + source.data.size()))
        return true;
    // With 100000 bytes in the file and the position at 90000, a 4-byte request fills the window
    // with the remaining 10000. A request above 64 KB enlarges the window.
    const size_t wanted = size_t(std::min<uint64_t>(std::max(length, kFileBufferSize), source.size - source.position));
    source.data.resize(wanted);
    source.dataStart = source.position;
    size_t got = 0;
    while (got < wanted) {
        const ssize_t n = pread(source.fd, source.data.data() + got, wanted - got, off_t(source.position + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    // The file may have shrunk since it was opened. Cutting the window to what arrived keeps the
    // coverage test above from accepting bytes never read.
    source.data.resize(got);
    return got >= length;
}

const uint8_t *readable(const vsub_source &source)
{
    return source.data.data() + (source.position - source.dataStart);
}

}

vsub_source::~vsub_source()
{
    if (fd >= 0)
        ::close(fd);
}

std::unique_ptr<vsub_source> vsub_stream_open(const std::string &path, uint64_t sizeLimit, bool *tooLarge)
{
    auto source = std::make_unique<vsub_source>();
    bool large = false;
    // A file refused for its size is not replaced by an archive entry.
    const bool opened = openFile(path, *source, sizeLimit, large)
                        || (!large && extractFromArchive(path, source->data, sizeLimit, large));
    if (tooLarge)
        *tooLarge = large;
    if (!opened)
        return nullptr;
    if (source->fd < 0)
        source->size = source->data.size();
    return source;
}

std::unique_ptr<vsub_source> vsub_stream_from_memory(std::vector<uint8_t> data)
{
    auto source = std::make_unique<vsub_source>();
    source->data = std::move(data);
    source->size = source->data.size();
    return source;
}

int vsub_stream_read(void *buffer, size_t length, vsub_source &source)
{
    // A record that does not fit whole leaves the position where it was.
    if (!makeReadable(source, length))
        return 0;
    if (length)
        std::memcpy(buffer, readable(source), length);
    source.position += length;
    return 1;
}

int vsub_stream_seek(vsub_source &source, int64_t offset, int origin)
{
    int64_t base;
    switch (origin) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = int64_t(source.position);
        break;
    case SEEK_END:
        base = int64_t(source.size);
        break;
    default:
        errno = EINVAL;
        return -1;
    }
    if (offset < -base) {
        errno = EINVAL;
        return -1;
    }
    // A position past the end is accepted; reads there fail and vsub_stream_at_end is true.
    source.position = uint64_t(base + offset);
    return 0;
}

int64_t vsub_stream_tell(vsub_source &source)
{
    return int64_t(source.position);
}

int vsub_stream_getc(vsub_source &source)
{
    if (!makeReadable(source, 1))
        return -1;
    const int byte = *readable(source);
    ++source.position;
    return byte;
}

bool vsub_stream_at_end(vsub_source &source)
{
    return source.position >= source.size;
}
