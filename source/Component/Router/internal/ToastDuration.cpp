/*
 * Converts seconds to whole milliseconds, clamping while the value is still a double.
 */
#include "Component/Router/internal/ToastDuration.h"

#include <cmath>
#include <limits>

namespace qov::router {

int toastDurationMs(double seconds)
{
    const double ms = seconds * 1000.0;
    // Tested first: NaN fails both comparisons below and would reach the cast, whose result is
    // then undefined.
    if (std::isnan(ms))
        return 0;
    if (ms >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (ms <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(ms); // truncates toward zero
}

} // namespace qov::router
