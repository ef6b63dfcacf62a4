#include "Subtitle/MappedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

MappedFile::MappedFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
        _size = size_t(status.st_size);
        if (_size == 0) {
            _open = true;
        } else if (void *mapped = mmap(nullptr, _size, PROT_READ, MAP_PRIVATE, fd, 0); mapped != MAP_FAILED) {
            _data = static_cast<const uint8_t *>(mapped);
            _open = true;
        } else {
            _size = 0;
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile()
{
    if (_data)
        munmap(const_cast<uint8_t *>(_data), _size);
}
