#include "Platform/HugePageMemory.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

constexpr size_t hugePageSize = size_t(2) << 20;

size_t roundUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

}

std::shared_ptr<HugePageMemory> HugePageMemory::map(size_t size)
{
    if (size == 0)
        return nullptr;
    const size_t pageSize = size_t(sysconf(_SC_PAGESIZE));
    // A size a little short of whole huge pages is rounded up to them (a
    // 1080p UYVY picture is 47 KB short of 4 MB), else the rest of it takes
    // small pages.
    const size_t wholeHugePages = roundUp(size, hugePageSize);
    const size_t length = wholeHugePages - size <= size / 8 ? wholeHugePages : roundUp(size, pageSize);
    // Mapped with room to spare, then cut down to the aligned part.
    const size_t reserved = length + hugePageSize - pageSize;
    void *mapped = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    auto *base = static_cast<uint8_t *>(mapped);
    auto *start = reinterpret_cast<uint8_t *>(roundUp(reinterpret_cast<uintptr_t>(base), hugePageSize));
    if (start > base)
        munmap(base, size_t(start - base));
    if (const size_t tail = size_t(base + reserved - (start + length)); tail > 0)
        munmap(start + length, tail);
    // Without transparent huge pages the memory still serves, in small pages.
    madvise(start, length, MADV_HUGEPAGE);
    return std::shared_ptr<HugePageMemory>(new HugePageMemory(start, length));
}

HugePageMemory::~HugePageMemory()
{
    munmap(_data, _size);
}

void HugePageMemory::makeResident(uint8_t *data, size_t length)
{
    if (length == 0)
        return;
    const size_t pageSize = size_t(sysconf(_SC_PAGESIZE));
    // A write makes the page the process's own; the same byte keeps the content.
    volatile uint8_t *bytes = data;
    for (size_t offset = 0; offset < length; offset += pageSize)
        bytes[offset] = bytes[offset];
    bytes[length - 1] = bytes[length - 1];
}
