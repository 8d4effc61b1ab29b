#pragma once

namespace PitchKit {

// How the frame-wise detector behind Dio and Harvest works on one buffer.
struct TrackerSettings
{
    double f0Floor = 50.0;       // Hz
    double f0Ceil = 1100.0;      // Hz
    double framePeriodMs = 5.0;  // frame i is centred at i * framePeriodMs
    int extraDecimation = 1;     // on top of bringing the signal to about 8 kHz
    double dipThreshold = 0.15;  // the first normalised dip under it wins (short lags first)
    double voicingLimit = 0.35;  // with no such dip, the deepest one must stay under it
};

// The defaults and the settings of the fields both option kinds (Dio, Harvest) have.
template <typename Option>
void setCommonDefaults(Option *option)
{
    option->f0Floor = 71.0;
    option->f0Ceil = 800.0;
    option->framePeriod = 5.0;
}

template <typename Option>
TrackerSettings commonSettings(const Option &option)
{
    TrackerSettings settings;
    settings.f0Floor = option.f0Floor;
    settings.f0Ceil = option.f0Ceil;
    settings.framePeriodMs = option.framePeriod;
    return settings;
}

// The raw F0 (Hz, 0 unvoiced) of frames frames: a normalised difference function on a
// decimated copy finds the period, a few lags at the full rate refine it. Keeps no state.
void trackPitch(const double *x, int xLength, int fs, const TrackerSettings &settings,
    int frames, double *f0);

// Frames of a buffer under the frame-count rule; 0 for a senseless period or rate.
int frameCount(int fs, int xLength, double framePeriodMs);

// Fills the frame times (s) and the raw F0 of every frame of the buffer; the frame count.
int estimateFrames(const double *x, int xLength, int fs, const TrackerSettings &settings,
    double *temporalPositions, double *f0);

} // namespace PitchKit
