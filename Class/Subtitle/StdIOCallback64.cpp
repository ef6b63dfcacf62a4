#include "StdIOCallback64.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

StdIOCallback64::StdIOCallback64(const QString &path)
{
    do
        _fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
    while (_fd < 0 && errno == EINTR);
}

StdIOCallback64::~StdIOCallback64()
{
    close();
}

uint32 StdIOCallback64::read(void *buffer, size_t size)
{
    if (_fd < 0)
        return 0;
    size = std::min<size_t>(size, std::numeric_limits<uint32>::max());
    size_t done = 0;
    while (done < size) {
        const ssize_t count = ::read(_fd, static_cast<char *>(buffer) + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        done += size_t(count);
    }
    return uint32(done);
}

void StdIOCallback64::setFilePointer(int64 offset, libebml::seek_mode mode)
{
    if (_fd >= 0)
        ::lseek(_fd, off_t(offset), int(mode));
}

size_t StdIOCallback64::write(const void *buffer, size_t size)
{
    if (_fd < 0)
        return 0;
    const ssize_t count = ::write(_fd, buffer, size);
    return count < 0 ? 0 : size_t(count);
}

uint64 StdIOCallback64::getFilePointer()
{
    if (_fd < 0)
        return 0;
    const off_t position = ::lseek(_fd, 0, SEEK_CUR);
    return position < 0 ? 0 : uint64(position);
}

void StdIOCallback64::close()
{
    if (_fd >= 0)
        ::close(_fd);
    _fd = -1;
}
