#include "Platform/HugePageMemory.h"

#include <algorithm>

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

bool HugePageMemory::populate(size_t offset, size_t length) const
{
    if (offset >= _size || length == 0)
        return true;
    // madvise takes whole pages: the range is widened to them.
    const size_t pageSize = size_t(sysconf(_SC_PAGESIZE));
    const size_t end = std::min(_size, roundUp(offset + length, pageSize));
    // The kernel faults the pages in as a write would, but writes nothing.
    // It holds the process's memory map meanwhile, which every mapping and
    // unmapping waits for: a huge page at a time keeps those waits short.
    for (size_t begin = offset / pageSize * pageSize; begin < end;) {
        const size_t next = std::min(end, (begin / hugePageSize + 1) * hugePageSize);
        if (madvise(_data + begin, next - begin, MADV_POPULATE_WRITE) != 0)
            return false;
        begin = next;
    }
    return true;
}
