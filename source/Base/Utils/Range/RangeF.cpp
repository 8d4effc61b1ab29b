#include "Base/Utils/Range/RangeF.h"

#include <algorithm>
#include <cmath>

QList<RangeF> RangeF::merge(QList<RangeF> ranges)
{
    // Sorted by start, one sweep absorbs every later range that starts at or before the
    // current end, so no overlap survives whatever the input order.
    // NaN starts go last, so the order stays a strict weak one.
    std::stable_sort(ranges.begin(), ranges.end(), [](const RangeF &a, const RangeF &b) {
        return a.start < b.start || (!std::isnan(a.start) && std::isnan(b.start));
    });

    QList<RangeF> merged;
    merged.reserve(ranges.size());
    for (const RangeF &range : std::as_const(ranges)) {
        if (!merged.isEmpty()) {
            RangeF &current = merged.last();
            if (current.end >= range.start && current.start <= range.end) {
                current.start = std::min(current.start, range.start);
                current.end = std::max(current.end, range.end);
                continue;
            }
        }
        merged.append(range);
    }
    return merged;
}
