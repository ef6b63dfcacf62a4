#pragma once
// A regular file mapped read-only into memory: its pages are read only when
// they are touched, so a large file costs memory only for what is looked at.
#include <cstddef>
#include <cstdint>
#include <string>

class MappedFile {
public:
    // Empty (isOpen false) when the path is not a readable regular file.
    explicit MappedFile(const std::string &path);
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    bool isOpen() const { return _open; }
    const uint8_t *data() const { return _data; }
    size_t size() const { return _size; }

private:
    bool _open = false;
    const uint8_t *_data = nullptr;
    size_t _size = 0;
};
