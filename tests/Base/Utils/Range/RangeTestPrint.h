/*
 * Makes GoogleTest print ranges as (start, end); it finds these overloads by argument type, so a
 * test needs only the include.
 */
#pragma once

#include <ostream>

#include "Base/Utils/Range/Range.h"
#include "Base/Utils/Range/RangeF.h"

// Readable ranges in failure messages.
inline void PrintTo(const RangeF &range, std::ostream *os)
{
    *os << "(" << range.start << ", " << range.end << ")";
}

inline void PrintTo(const Range &range, std::ostream *os)
{
    *os << "(" << range.start << ", " << range.end << ")";
}
