#include "Dashcam/CardDivision.h"

#include <algorithm>

namespace {

// The share that stays put must leave room for the two others' minimum.
constexpr int32_t kMaximumKeptShare = 100 - 2 * kMinimumCardShare;

int32_t keptShare(int32_t share)
{
    return std::clamp(share, kMinimumCardShare, kMaximumKeptShare);
}

// The moved share: at most what the kept one leaves above the minimum of the
// third, and at least the minimum.
int32_t movedShare(int32_t value, int32_t kept)
{
    return std::max(std::min(value, 100 - kMinimumCardShare - kept), kMinimumCardShare);
}

}

CardDivision withParkingShare(CardDivision division, int32_t value)
{
    division.event = keptShare(division.event);
    division.motion = movedShare(value, division.event);
    division.movie = 100 - division.motion - division.event;
    return division;
}

CardDivision withEventShare(CardDivision division, int32_t value)
{
    division.movie = keptShare(division.movie);
    division.event = movedShare(value, division.movie);
    division.motion = 100 - division.movie - division.event;
    return division;
}
