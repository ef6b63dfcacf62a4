/*
 * Serves libebml's reads, seeks and position queries from one descriptor. They share a position
 * kept in the object; the descriptor's own offset plays no part, as pread and pwrite take theirs
 * as an argument. read() copies from the buffer, refills it through readAt() when the position
 * lies outside it, and goes round it for large requests. Once the descriptor is -1, reads and
 * writes give 0 and seeks do nothing.
 */
#include "StdIOCallback64.h"

#include "Platform/FileSystemName.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

StdIOCallback64::StdIOCallback64(const QString &path, const std::atomic<bool> *stop)
    : _stop(stop), _buffer(std::make_unique<char[]>(BufferSize))
{
    do
        _fd = ::open(FileSystemName::encode(path).constData(), O_RDONLY | O_CLOEXEC);
    while (_fd < 0 && errno == EINTR);
}

StdIOCallback64::~StdIOCallback64()
{
    close();
}

size_t StdIOCallback64::readAt(char *destination, size_t size, uint64 position)
{
    size_t done = 0;
    // pread may give less than was asked, so it is called again until the count is full, the file
    // ends or an error comes.
    while (done < size) {
        const ssize_t count = ::pread(_fd, destination + done, size - done, off_t(position + done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        done += size_t(count);
    }
    return done;
}

uint32 StdIOCallback64::read(void *buffer, size_t size)
{
    if (_fd < 0 || (_stop && _stop->load(std::memory_order_relaxed)))
        return 0;
    // The count is returned as a uint32 and must not wrap.
    size = std::min<size_t>(size, std::numeric_limits<uint32>::max());
    auto *destination = static_cast<char *>(buffer);
    size_t done = 0;
    while (done < size) {
        // With 64 KiB buffered from offset 0, a read of 10 bytes at 65530 copies 6, refills at
        // 65536 and copies the other 4.
        if (_position >= _bufferStart && _position < _bufferStart + _bufferLength) {
            const size_t offset = size_t(_position - _bufferStart);
            const size_t count = std::min(size - done, _bufferLength - offset);
            std::memcpy(destination + done, _buffer.get() + offset, count);
            done += count;
            _position += count;
            continue;
        }
        // A read as large as the buffer goes straight to its destination.
        if (size - done >= BufferSize) {
            const size_t count = readAt(destination + done, size - done, _position);
            done += count;
            _position += count;
            break;
        }
        _bufferStart = _position;
        _bufferLength = readAt(_buffer.get(), BufferSize, _position);
        if (_bufferLength == 0)
            break;
    }
    return uint32(done);
}

void StdIOCallback64::setFilePointer(int64 offset, libebml::seek_mode mode)
{
    if (_fd < 0)
        return;
    int64 base = 0;
    if (mode == libebml::seek_current) {
        base = int64(_position);
    } else if (mode == libebml::seek_end) {
        struct stat status {};
        if (::fstat(_fd, &status) != 0)
            return;
        base = int64(status.st_size);
    }
    // A position before the start of the file is refused, as lseek does.
    if (offset < -base)
        return;
    _position = uint64(base + offset);
}

size_t StdIOCallback64::write(const void *buffer, size_t size)
{
    if (_fd < 0)
        return 0;
    const ssize_t count = ::pwrite(_fd, buffer, size, off_t(_position));
    if (count <= 0)
        return 0;
    // The buffer may hold the bytes as they were before the write.
    _bufferLength = 0;
    _position += uint64(count);
    return size_t(count);
}

uint64 StdIOCallback64::getFilePointer()
{
    return _fd < 0 ? 0 : _position;
}

void StdIOCallback64::close()
{
    if (_fd >= 0)
        ::close(_fd);
    // The destructor calls this again after an explicit close; -1 keeps the descriptor from being
    // closed twice.
    _fd = -1;
    _bufferLength = 0;
}
