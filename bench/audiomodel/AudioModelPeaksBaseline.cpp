#include "AudioModelPeaksBaseline.h"

void plainPeakScan(const float *const *channels, int channelCount, const int *edges, int columns,
    float *low, float *high)
{
    // Plain pointers and compares, the code getPeak's own loops are. Through std::min and
    // std::max and the list's accessor, which -O1 leaves as calls, the scan once ran five
    // times slower in the CI build than in a release build, and the ratio swung with it.
    for (int channel = 0; channel < channelCount; ++channel) {
        const float *samples = channels[channel];
        for (int column = 0; column < columns; ++column) {
            const int begin = edges[column];
            const int end = edges[column + 1];
            float lo = samples[begin];
            float hi = lo;
            for (int i = begin + 1; i < end; ++i) {
                const float v = samples[i];
                lo = v < lo ? v : lo;
                hi = v > hi ? v : hi;
            }
            low[column] = lo;
            high[column] = hi;
        }
    }
}
