#include "Subtitle/VobSubSource.h"

#include "Subtitle/FileBytes.h"
#include "Subtitle/RarArchive.h"

#include <cerrno>
#include <cstring>
#include <strings.h>

namespace {

bool endsWithIgnoringCase(const std::string &text, const std::string &suffix)
{
    return text.size() >= suffix.size()
           && strcasecmp(text.c_str() + text.size() - suffix.size(), suffix.c_str()) == 0;
}

// The archive of the path is the path up to its last "." plus ".rar"; the
// entry is the file name, or the first entry with the same extension.
bool extractFromArchive(const std::string &path, std::vector<uint8_t> &data)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string archive = (hasExtension ? path.substr(0, dot) : path) + ".rar";
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (rar_extract_file(data, name, archive))
        return true;
    std::vector<rar_entry> entries;
    if (!hasExtension || rar_list_entries(archive, entries) == 0)
        return false;
    const std::string extension = path.substr(dot);
    for (const rar_entry &entry : entries) {
        if (endsWithIgnoringCase(entry.name, extension) && rar_extract_file(data, entry.name, archive))
            return true;
    }
    return false;
}

}

std::unique_ptr<vsub_source> vsub_stream_open(const std::string &path)
{
    auto source = std::make_unique<vsub_source>();
    if (readFileBytes(path, source->data) || extractFromArchive(path, source->data))
        return source;
    return nullptr;
}

std::unique_ptr<vsub_source> vsub_stream_from_memory(std::vector<uint8_t> data)
{
    auto source = std::make_unique<vsub_source>();
    source->data = std::move(data);
    return source;
}

int vsub_stream_read(void *buffer, size_t length, vsub_source &source)
{
    if (source.position > source.data.size() || source.data.size() - source.position < length)
        return 0;
    if (length)
        std::memcpy(buffer, source.data.data() + source.position, length);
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
        base = int64_t(source.data.size());
        break;
    default:
        errno = EINVAL;
        return -1;
    }
    if (offset < -base) {
        errno = EINVAL;
        return -1;
    }
    source.position = uint64_t(base + offset);
    return 0;
}

int64_t vsub_stream_tell(vsub_source &source)
{
    return int64_t(source.position);
}

int vsub_stream_getc(vsub_source &source)
{
    if (source.position >= source.data.size())
        return -1;
    return source.data[source.position++];
}

bool vsub_stream_at_end(vsub_source &source)
{
    return source.position >= source.data.size();
}
