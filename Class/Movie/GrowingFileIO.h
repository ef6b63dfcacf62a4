#pragma once
// Reads a file that may still grow through an FFmpeg I/O context of its own.
// The context reports no size, so a demuxer that keeps the size it saw at
// opening (the AVI demuxer does) reads on past it once the file has grown;
// the size is asked of the file itself whenever it is wanted.
#include "Movie/FFmpegPointers.h"

#include <QString>

#include <cstdint>
#include <memory>

struct IOContextFreer {
    void operator()(AVIOContext *context) const;
};
using IOContextPtr = std::unique_ptr<AVIOContext, IOContextFreer>;

class GrowingFileIO {
public:
    // Opens the file read-only; isOpen() tells whether it did.
    explicit GrowingFileIO(const QString &path);
    ~GrowingFileIO();
    GrowingFileIO(const GrowingFileIO &) = delete;
    GrowingFileIO &operator=(const GrowingFileIO &) = delete;

    bool isOpen() const { return _context != nullptr; }
    // The context to hand to a demuxing context (its `pb`); it stays ours
    // and must outlive the demuxing context.
    AVIOContext *context() const { return _context.get(); }
    // The file's size now, in bytes; negative when it cannot be read.
    int64_t currentSize() const;
    // Lets the context read again after it met the end of the file.
    void forgetEndOfFile();

private:
    static int readPacket(void *opaque, uint8_t *buffer, int size);
    static int64_t seek(void *opaque, int64_t offset, int whence);

    int _descriptor = -1;
    IOContextPtr _context;
};
