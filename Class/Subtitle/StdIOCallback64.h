#pragma once
// The file libebml reads a Matroska file through: a POSIX descriptor opened
// read-only, with 64-bit positions. Reads and seeks that fail read as the
// end of the file.
#include <ebml/EbmlTypes.h>
#include <ebml/IOCallback.h>

#include <QString>

class StdIOCallback64 : public libebml::IOCallback {
public:
    // isOpen() tells whether the file could be opened.
    explicit StdIOCallback64(const QString &path);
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
    int _fd = -1;
};
