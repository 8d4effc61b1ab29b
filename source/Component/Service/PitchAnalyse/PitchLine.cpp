/*
 * Computes a pitch line's time span.
 */
#include "Component/Service/PitchAnalyse/PitchLine.h"

double PitchLine::duration() const
{
    if (pitches.isEmpty())
        return 0.0;
    // Counts the gaps: 101 frames at 0.005 s span 0.5 s.
    return (pitches.size() - 1) * framePeriod;
}
