/*
 * Overlaps two integer spans: (0, 3) and (5, 9) give (5, 3), duration -2.
 */
#include "Base/Utils/Range/Range.h"

#include <algorithm>

Range Range::intersect(const Range &a, const Range &b)
{
    return Range(std::max(a.start, b.start), std::min(a.end, b.end));
}
