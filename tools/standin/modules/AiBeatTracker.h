#pragma once

#include <cstddef>
#include <vector>

namespace standin {

// The stand-in's tempo detection: an onset envelope (the rise of the signal's level, a few
// milliseconds a frame), its autocorrelation for the beat period, and beats placed on the
// onset peaks along that period. Any thread.
class AiBeatTracker
{
public:
    static constexpr double MinBpm = 40.0;
    static constexpr double MaxBpm = 240.0;

    struct Beats
    {
        std::vector<double> timesSec; // in order
        double bpm = 0; // 0 when no period was found
    };

    static Beats track(const float *samples, size_t count, int sampleRate);
};

} // namespace standin
