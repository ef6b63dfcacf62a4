#pragma once
// What this process holds of the code of its libraries, read from
// /proc/self/smaps.
#include <string_view>

namespace TestSupport {

struct LibraryCode {
    long mappedKiB = 0;
    long residentKiB = 0;
};

// The code mappings (readable and executable, of a file) of the libraries
// whose file name begins with `fileNamePrefix`, summed.
LibraryCode libraryCode(std::string_view fileNamePrefix);

}
