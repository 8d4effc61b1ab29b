#pragma once

#include <cmath>
#include <utility>

// Selection commands merge runs of caret clicks; a horizontal range narrower than one tick
// counts as a caret.
inline bool isCaretRange(const std::pair<double, double> &range)
{
    return std::abs(range.second - range.first) < 1.0;
}
