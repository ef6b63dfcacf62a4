#pragma once
// The division of the recorder's memory card between normal, parking and
// event recordings, in whole percents. After a confirmed change of the
// parking or event share each share is at least 10 and the three add up to
// 100, also when the values read from the card broke that rule.
#include <cstdint>

struct CardDivision {
    int32_t movie = 50;    // normal recordings: what the other two leave
    int32_t motion = 20;   // parking recordings ("Auto_Park_Ratio")
    int32_t event = 30;    // event recordings ("Auto_Event_Ratio")

    bool operator==(const CardDivision &) const = default;
};

inline constexpr int32_t kMinimumCardShare = 10;

// The parking share moved to `value`: it is limited by the event share, the
// normal share takes the rest.
CardDivision withParkingShare(CardDivision division, int32_t value);

// The event share moved to `value`: it is limited by the normal share, which
// stays; the parking share takes the difference.
CardDivision withEventShare(CardDivision division, int32_t value);
