#pragma once

#include <QList>

#include <utility>

// A span of doubles on an axis (ticks, seconds, coordinates). A plain value: nothing
// forces start <= end. Any thread.
struct RangeF
{
    double start = 0.0;
    double end = 0.0;

    RangeF() = default;
    RangeF(double start, double end)
        : start(start)
        , end(end)
    { }
    RangeF(const std::pair<double, double> &pair)
        : start(pair.first)
        , end(pair.second)
    { }

    double duration() const { return end - start; }
    // Closed: a range contains itself.
    bool contains(const RangeF &other) const { return other.start >= start && end >= other.end; }

    // Ranges that overlap or touch become one; the result is sorted by start and has no
    // two ranges that overlap or touch.
    static QList<RangeF> merge(QList<RangeF> ranges);

    bool operator==(const RangeF &other) const { return start == other.start && end == other.end; }
    bool operator!=(const RangeF &other) const { return !(*this == other); }
};
