#pragma once

// F0 estimation of one channel of samples: one estimate per frame, frame i at
// i * framePeriod ms, 0 where the frame holds no pitch. Two estimators share the call
// shape: Dio, the quicker one, and Harvest, which also mends octave slips and drops voiced
// blips too short to be sung. Both are safe to run on any thread at once; they keep no state.

struct DioOption
{
    double f0Floor;          // Hz
    double f0Ceil;           // Hz
    double channelsInOctave; // candidate density; kept for callers, the tracker needs none
    double framePeriod;      // ms
    int speed;               // 1 (finest) to 12: extra decimation of the analysed signal
    double allowedRange;     // largest relative jump of a lone frame against its neighbours
};

struct HarvestOption
{
    double f0Floor;     // Hz
    double f0Ceil;      // Hz
    double framePeriod; // ms
};

// Defaults: 71 to 800 Hz, 5 ms, 2 channels per octave, speed 1, allowed range 0.1.
void InitializeDioOption(DioOption *option);
// Defaults: 71 to 800 Hz, 5 ms.
void InitializeHarvestOption(HarvestOption *option);

// Frames of a buffer of xLength samples at fs Hz: its length in ms over the frame period,
// truncated, plus one.
int GetSamplesForDIO(int fs, int xLength, double framePeriod);
int GetSamplesForHarvest(int fs, int xLength, double framePeriod);

// Fill temporalPositions (s) and f0 (Hz) for GetSamplesFor...() frames each.
void Dio(const double *x, int xLength, int fs, const DioOption *option,
    double *temporalPositions, double *f0);
void Harvest(const double *x, int xLength, int fs, const HarvestOption *option,
    double *temporalPositions, double *f0);
