#pragma once
// A repeat range of a movie in whole seconds, as the seek bars hand it out
// and the last played state keeps it: location = beginning, length = end
// minus beginning. A length of 0 means no range.
#include <cstdint>

struct ZRepeatRange {
    uint64_t location = 0;
    uint64_t length = 0;
    bool operator==(const ZRepeatRange &) const = default;
};
