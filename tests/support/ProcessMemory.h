#pragma once
// What this process holds of its mappings (the code of its libraries, or the
// mapping of an address), read from /proc/self/smaps.
#include <string_view>

namespace TestSupport {

struct LibraryCode {
    long mappedKiB = 0;
    long residentKiB = 0;
};

// The code mappings (readable and executable, of a file) of the libraries
// whose file name begins with `fileNamePrefix`, summed.
LibraryCode libraryCode(std::string_view fileNamePrefix);

struct Mapping {
    const void *begin = nullptr;  // none when no mapping holds the address
    long sizeKiB = 0;
    long residentKiB = 0;
    bool hugePagesAdvised = false;  // madvise(MADV_HUGEPAGE)
};

// The mapping that holds `address`.
Mapping mappingAt(const void *address);

// Whether the kernel has transparent huge pages (in whatever mode).
bool transparentHugePagesBuiltIn();

}
