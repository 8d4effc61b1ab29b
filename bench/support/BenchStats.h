#pragma once

#include <QtGlobal>

#include <algorithm>
#include <vector>

// What the benchmarks report over their rounds. Any thread.
namespace BenchStats {

// The middle value (the upper one of an even count); 0 for none.
inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A count from the environment, the fallback when unset or not positive.
inline int positiveEnv(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace BenchStats
