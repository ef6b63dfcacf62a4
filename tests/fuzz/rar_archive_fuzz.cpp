// Lists an archive held in memory and extracts each of its first entries.
#include "Subtitle/RarArchive.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<rar_entry> entries;
    std::string error;
    rarListEntries(data, size, entries, &error);
    std::vector<uint8_t> output;
    for (size_t i = 0; i < entries.size() && i < 4; ++i)
        rarExtractEntry(output, entries[i].name, data, size, &error);
    return 0;
}
