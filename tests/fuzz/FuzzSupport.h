#pragma once
// What the fuzz targets share. FuzzSupport.cpp, linked into every target,
// defines LLVMFuzzerInitialize (the log goes quiet: a target runs its reader
// millions of times); a target defines only LLVMFuzzerTestOneInput.
#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace FuzzSupport {

// The input as bytes, without a copy.
inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The input as a file in memory for readers that take a path; the path is
// valid while the object lives.
class MemoryFile {
public:
    MemoryFile(const uint8_t *data, size_t size);
    ~MemoryFile();
    MemoryFile(const MemoryFile &) = delete;
    MemoryFile &operator=(const MemoryFile &) = delete;
    const QString &path() const { return _path; }

private:
    int _fd = -1;
    QString _path;
};

}
