#pragma once

#include <QElapsedTimer>
#include <QtGlobal>

#include <algorithm>
#include <functional>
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

// The median over rounds of the mean ms of one frame; oneFrame gets the frame's number,
// counted on across the rounds from 0.
inline double medianFrameMs(
    int rounds, int framesPerRound, const std::function<void(int)> &oneFrame)
{
    std::vector<double> results;
    int n = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < framesPerRound; ++i)
            oneFrame(n++);
        results.push_back(double(timer.nsecsElapsed()) / 1e6 / framesPerRound);
    }
    return median(results);
}

// The word a target line ends with.
inline const char *verdict(bool met)
{
    return met ? "met" : "MISSED";
}

} // namespace BenchStats
