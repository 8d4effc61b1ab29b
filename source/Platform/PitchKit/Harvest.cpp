#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/PitchKit/PitchKit.h"
#include "Platform/PitchKit/PitchTracker.h"

namespace {

constexpr int kOctaveReach = 3;       // frames on each side that vote on a frame's octave
constexpr double kOctaveSlack = 0.06; // how near 2:1 or 1:2 counts as an octave slip
// The analysis window widens a voiced stretch by some 15 ms: this drops tones under ~25 ms.
constexpr double kShortestRunMs = 40.0;

// A frame an octave off the median of its voiced neighbours moves into their octave.
void mendOctaveSlips(double *f0, int frames)
{
    const std::vector<double> raw(f0, f0 + frames);
    std::vector<double> near;
    for (int i = 0; i < frames; ++i) {
        if (raw[i] <= 0.0)
            continue;
        near.clear();
        for (int j = std::max(0, i - kOctaveReach); j <= std::min(frames - 1, i + kOctaveReach); ++j) {
            if (j != i && raw[j] > 0.0)
                near.push_back(raw[j]);
        }
        if (near.size() < 2)
            continue;
        std::nth_element(near.begin(), near.begin() + near.size() / 2, near.end());
        const double ratio = raw[i] / near[near.size() / 2];
        if (std::fabs(ratio - 2.0) < 2.0 * kOctaveSlack)
            f0[i] = raw[i] / 2.0;
        else if (std::fabs(ratio - 0.5) < 0.5 * kOctaveSlack)
            f0[i] = raw[i] * 2.0;
    }
}

// Voiced runs too short to be sung are noise; a buffer that is one short run stays.
void dropBlips(double *f0, int frames, double framePeriodMs)
{
    const int shortest = std::max(1, static_cast<int>(std::ceil(kShortestRunMs / framePeriodMs)));
    int i = 0;
    while (i < frames) {
        if (f0[i] <= 0.0) {
            ++i;
            continue;
        }
        int end = i;
        while (end < frames && f0[end] > 0.0)
            ++end;
        if (end - i < shortest && !(i == 0 && end == frames))
            std::fill(f0 + i, f0 + end, 0.0);
        i = end;
    }
}

} // namespace

void InitializeHarvestOption(HarvestOption *option)
{
    PitchKit::setCommonDefaults(option);
}

int GetSamplesForHarvest(int fs, int xLength, double framePeriod)
{
    return PitchKit::frameCount(fs, xLength, framePeriod);
}

void Harvest(const double *x, int xLength, int fs, const HarvestOption *option,
    double *temporalPositions, double *f0)
{
    const PitchKit::TrackerSettings settings = PitchKit::commonSettings(*option);
    const int frames = PitchKit::estimateFrames(x, xLength, fs, settings, temporalPositions, f0);
    mendOctaveSlips(f0, frames);
    dropBlips(f0, frames, option->framePeriod);
}
