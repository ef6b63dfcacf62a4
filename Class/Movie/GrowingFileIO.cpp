/*
 * Feeds FFmpeg's buffered reader from a POSIX descriptor through two static callbacks, which get
 * the object back as their opaque pointer. The constructor opens the descriptor and then makes the
 * context, which stays null if either step fails. Once the context has met the end of the file,
 * forgetEndOfFile() has to come before a further read.
 */
#include "Movie/GrowingFileIO.h"

#include "Platform/FileSystemName.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int bufferSize = 64 * 1024;
}

void IOContextFreer::operator()(AVIOContext *context) const
{
    // Freed through the context, as FFmpeg may have replaced the first buffer; avio_context_free
    // does not free it.
    av_freep(&context->buffer);
    avio_context_free(&context);
}

GrowingFileIO::GrowingFileIO(const QString &path)
    : _descriptor(::open(FileSystemName::encode(path).constData(), O_RDONLY | O_CLOEXEC))
{
    if (_descriptor < 0)
        return;
    auto *buffer = static_cast<unsigned char *>(av_malloc(bufferSize));
    if (!buffer)
        return;
    _context.reset(avio_alloc_context(buffer, bufferSize, 0, this, &GrowingFileIO::readPacket, nullptr,
                                      &GrowingFileIO::seek));
    // No context has taken over the buffer, so it is freed here.
    if (!_context)
        av_free(buffer);
}

GrowingFileIO::~GrowingFileIO()
{
    _context.reset();
    if (_descriptor >= 0)
        ::close(_descriptor);
}

int64_t GrowingFileIO::currentSize() const
{
    struct stat info;
    if (_descriptor < 0 || ::fstat(_descriptor, &info) != 0)
        return -1;
    return int64_t(info.st_size);
}

void GrowingFileIO::forgetEndOfFile()
{
    if (_context)
        _context->eof_reached = 0;
}

int GrowingFileIO::readPacket(void *opaque, uint8_t *buffer, int size)
{
    const auto *io = static_cast<const GrowingFileIO *>(opaque);
    ssize_t got;
    do
        got = ::read(io->_descriptor, buffer, size_t(size));
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return AVERROR(errno);
    // FFmpeg expects AVERROR_EOF at the end, not a count of 0.
    return got == 0 ? AVERROR_EOF : int(got);
}

int64_t GrowingFileIO::seek(void *opaque, int64_t offset, int whence)
{
    // No size: the demuxer takes the one its header declares, or none.
    if (whence & AVSEEK_SIZE)
        return AVERROR(ENOSYS);
    const auto *io = static_cast<const GrowingFileIO *>(opaque);
    // AVSEEK_FORCE is FFmpeg's own flag, which lseek does not know.
    const off_t position = ::lseek(io->_descriptor, off_t(offset), whence & ~AVSEEK_FORCE);
    return position < 0 ? AVERROR(errno) : int64_t(position);
}
