#pragma once

// audiomodel_peaks' yardstick: the plain min/max scan of every sample of each column, per
// channel, into low and high (columns entries each, the last channel's left there).
void plainPeakScan(const float *const *channels, int channelCount, const int *edges, int columns,
    float *low, float *high);
