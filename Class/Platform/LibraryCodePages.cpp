/*
 * Walks the loaded libraries and gives back the resident memory of their code with madvise.
 * release() hands a Release to dl_iterate_phdr, which calls releaseLibrary for each library; that
 * one picks libraries by file name, trims their code segments to the pages they have to themselves
 * and adds up the bytes. Writable segments and relocated code are passed over, since MADV_DONTNEED
 * discards changes made to a private mapping.
 */
#include "Platform/LibraryCodePages.h"

#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace {

struct Release {
    std::string_view prefix;
    uintptr_t pageSize;
    size_t bytes = 0;
};

bool hasPrefix(const char *path, std::string_view prefix)
{
    const char *slash = std::strrchr(path, '/');
    return std::string_view(slash ? slash + 1 : path).substr(0, prefix.size()) == prefix;
}

bool hasTextRelocations(const dl_phdr_info &library)
{
    for (int i = 0; i < library.dlpi_phnum; ++i) {
        if (library.dlpi_phdr[i].p_type != PT_DYNAMIC)
            continue;
        const auto *entry = reinterpret_cast<const ElfW(Dyn) *>(library.dlpi_addr + library.dlpi_phdr[i].p_vaddr);
        // The mark may be an entry of its own or a bit of DT_FLAGS.
        for (; entry->d_tag != DT_NULL; ++entry)
            if (entry->d_tag == DT_TEXTREL || (entry->d_tag == DT_FLAGS && (entry->d_un.d_val & DF_TEXTREL)))
                return true;
    }
    return false;
}

// Whether another loaded segment of the library lies in the page at `page`.
bool pageIsShared(const dl_phdr_info &library, int segment, uintptr_t page, uintptr_t pageSize)
{
    for (int i = 0; i < library.dlpi_phnum; ++i) {
        const ElfW(Phdr) &other = library.dlpi_phdr[i];
        if (i == segment || other.p_type != PT_LOAD || other.p_memsz == 0)
            continue;
        const uintptr_t begin = library.dlpi_addr + other.p_vaddr;
        if (begin < page + pageSize && begin + other.p_memsz > page)
            return true;
    }
    return false;
}

int releaseLibrary(dl_phdr_info *library, size_t, void *data)
{
    Release &release = *static_cast<Release *>(data);
    if (!library->dlpi_name || !hasPrefix(library->dlpi_name, release.prefix) || hasTextRelocations(*library))
        return 0;
    const uintptr_t pageSize = release.pageSize;
    for (int i = 0; i < library->dlpi_phnum; ++i) {
        const ElfW(Phdr) &segment = library->dlpi_phdr[i];
        // A segment longer in memory than in the file ends in zeroed memory, which is not all
        // backed by the file.
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X) || (segment.p_flags & PF_W) ||
            segment.p_filesz != segment.p_memsz)
            continue;
        // The pages of the code alone: a page it shares with a neighbouring
        // segment is mapped as that segment's, which may have been written.
        const uintptr_t begin = library->dlpi_addr + segment.p_vaddr;
        // With 4096-byte pages, a segment at 0x1234 of 0x2000 bytes spans 0x1000 to 0x4000; if
        // both end pages are shared, 0x2000 to 0x3000 is left.
        uintptr_t first = begin & ~(pageSize - 1);
        uintptr_t end = (begin + segment.p_memsz + pageSize - 1) & ~(pageSize - 1);
        if (pageIsShared(*library, i, first, pageSize))
            first += pageSize;
        // When the only page was dropped above, end equals first and there is no last page to look
        // at.
        if (end > first && pageIsShared(*library, i, end - pageSize, pageSize))
            end -= pageSize;
        if (end > first && madvise(reinterpret_cast<void *>(first), end - first, MADV_DONTNEED) == 0)
            release.bytes += end - first;
    }
    // Zero lets dl_iterate_phdr go on to the next library.
    return 0;
}

}

size_t LibraryCodePages::release(std::string_view fileNamePrefix)
{
    Release release{fileNamePrefix, uintptr_t(sysconf(_SC_PAGESIZE))};
    dl_iterate_phdr(releaseLibrary, &release);
    return release.bytes;
}
