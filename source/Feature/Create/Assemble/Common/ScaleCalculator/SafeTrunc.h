#pragma once

#include <cmath>
#include <limits>

namespace ScaleCalculatorDetail {

// Truncation toward zero that cannot overflow: NaN gives 0, values beyond int saturate.
inline int safeTruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    const double t = std::trunc(value);
    if (t >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (t <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(t);
}

} // namespace ScaleCalculatorDetail
