#pragma once

#include <cstdint>

namespace qov {

// Any thread (plain value). One metronome beat; lists of beats are sorted by time.
struct MetronomeBeat
{
    double time = 0.0; // seconds from position zero
    std::int32_t indexInBar = 0; // 0 for the first beat of a bar
};

} // namespace qov
