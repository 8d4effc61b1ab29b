#pragma once

#include <cmath>

// Fractional ticks to layer indices for the sing pattern's writers and queries. Results are
// kept within +-2^30 so that index arithmetic after them cannot overflow; a NaN tick gives
// an index on the far side, so a span built from it is empty. Any thread.
namespace LayerTicks {

constexpr double Bound = 1073741824.0;

// The first whole tick at or after tick: where a time span starts.
inline int firstTickOf(double tick)
{
    if (!(tick == tick))
        return int(Bound);
    return int(std::fmin(std::fmax(std::ceil(tick), -Bound), Bound));
}

// Truncated toward zero: where a time span ends.
inline int lastTickOf(double tick)
{
    if (!(tick == tick))
        return -int(Bound);
    return int(std::fmin(std::fmax(std::trunc(tick), -Bound), Bound));
}

} // namespace LayerTicks
