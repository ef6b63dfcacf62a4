#pragma once
// The file libebml reads a Matroska file through: a POSIX descriptor opened
// read-only, with 64-bit positions. libebml reads a few bytes an element and
// moves the position for every one, so reads go through a 64 KiB read-ahead
// buffer and the position is kept here: a seek inside the buffer and asking
// for the position cost no system call. Reads and seeks that fail read as
// the end of the file, and so does every read once the stop flag it is given
// is raised: libebml's search for the next element runs through any length
// of damaged bytes (gigabytes of zeros) without returning to its caller, and
// ends at the end of the file.
#include <ebml/EbmlTypes.h>
#include <ebml/IOCallback.h>

#include <QString>

#include <atomic>
#include <memory>

class StdIOCallback64 : public libebml::IOCallback {
public:
    static constexpr size_t BufferSize = 64 * 1024;

    // isOpen() tells whether the file could be opened. The stop flag, when
    // given, outlives the reader.
    explicit StdIOCallback64(const QString &path, const std::atomic<bool> *stop = nullptr);
    ~StdIOCallback64() override;
    StdIOCallback64(const StdIOCallback64 &) = delete;
    StdIOCallback64 &operator=(const StdIOCallback64 &) = delete;

    bool isOpen() const { return _fd >= 0; }

    uint32 read(void *buffer, size_t size) override;
    void setFilePointer(int64 offset, libebml::seek_mode mode = libebml::seek_beginning) override;
    size_t write(const void *buffer, size_t size) override;
    uint64 getFilePointer() override;
    void close() override;

private:
    // Reads at `position` straight from the descriptor; the count read.
    size_t readAt(char *destination, size_t size, uint64 position);

    int _fd = -1;
    const std::atomic<bool> *_stop;
    uint64 _position = 0;
    std::unique_ptr<char[]> _buffer;
    uint64 _bufferStart = 0;   // the file offset of the buffer's first byte
    size_t _bufferLength = 0;  // bytes of the file the buffer holds
};
