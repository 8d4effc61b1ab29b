#pragma once

#include <utility>

// A span of integers (samples, indices). A plain value: nothing forces start <= end.
// Any thread.
struct Range
{
    int start = 0;
    int end = 0;

    Range() = default;
    Range(int start, int end)
        : start(start)
        , end(end)
    { }
    Range(const std::pair<int, int> &pair)
        : start(pair.first)
        , end(pair.second)
    { }

    int duration() const { return end - start; }

    // (max of the starts, min of the ends): disjoint ranges give start > end, so a
    // negative duration.
    static Range intersect(const Range &a, const Range &b);

    bool operator==(const Range &other) const { return start == other.start && end == other.end; }
    bool operator!=(const Range &other) const { return !(*this == other); }
};
