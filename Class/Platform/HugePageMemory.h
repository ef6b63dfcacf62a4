#pragma once
// Anonymous memory for large picture buffers, mapped to start on a 2 MB
// boundary and advised for transparent huge pages: each whole 2 MB of it
// becomes resident with one page fault where small pages take 512, and in a
// virtual machine every fault of a fresh page is dear. A size a little short
// of whole huge pages is mapped up to them; otherwise what is left past the
// last whole 2 MB takes small pages. Only the memory written becomes
// resident, as with any allocation. The system gives it zeroed.
#include <cstddef>
#include <cstdint>
#include <memory>

class HugePageMemory {
public:
    // None when the memory cannot be had.
    static std::shared_ptr<HugePageMemory> map(size_t size);
    ~HugePageMemory();
    HugePageMemory(const HugePageMemory &) = delete;
    HugePageMemory &operator=(const HugePageMemory &) = delete;

    uint8_t *data() const { return _data; }
    size_t size() const { return _size; }

    // Makes the pages of a range of this memory resident without touching
    // what they hold, so that their first writing costs no fault: from any
    // thread, also while another one writes into them. False when the
    // kernel cannot (older than Linux 5.14).
    bool populate(size_t offset, size_t length) const;

private:
    HugePageMemory(uint8_t *data, size_t size) : _data(data), _size(size) {}

    uint8_t *_data;
    size_t _size;
};
