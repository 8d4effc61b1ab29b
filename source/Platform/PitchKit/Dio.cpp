#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/PitchKit/PitchKit.h"
#include "Platform/PitchKit/PitchTracker.h"

namespace {

// A lone frame that jumps away from two neighbours that agree takes their mean.
void smoothLoneJumps(double *f0, int frames, double allowedRange)
{
    if (frames < 3 || !(allowedRange > 0.0))
        return;
    const std::vector<double> raw(f0, f0 + frames);
    const auto apart = [allowedRange](double a, double b) {
        return std::fabs(a / b - 1.0) > allowedRange;
    };
    for (int i = 1; i + 1 < frames; ++i) {
        const double before = raw[i - 1];
        const double after = raw[i + 1];
        if (raw[i] <= 0.0 || before <= 0.0 || after <= 0.0 || apart(before, after))
            continue;
        if (apart(raw[i], before) && apart(raw[i], after))
            f0[i] = 0.5 * (before + after);
    }
}

} // namespace

void InitializeDioOption(DioOption *option)
{
    PitchKit::setCommonDefaults(option);
    option->channelsInOctave = 2.0;
    option->speed = 1;
    option->allowedRange = 0.1;
}

int GetSamplesForDIO(int fs, int xLength, double framePeriod)
{
    return PitchKit::frameCount(fs, xLength, framePeriod);
}

void Dio(const double *x, int xLength, int fs, const DioOption *option,
    double *temporalPositions, double *f0)
{
    PitchKit::TrackerSettings settings = PitchKit::commonSettings(*option);
    settings.extraDecimation = std::clamp(option->speed, 1, 12);
    const int frames = PitchKit::estimateFrames(x, xLength, fs, settings, temporalPositions, f0);
    smoothLoneJumps(f0, frames, option->allowedRange);
}
