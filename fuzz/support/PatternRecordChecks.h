#pragma once

#include "Component/Project/ForeignProjectIOLimits.h"
#include "Component/Project/SingPatternInfo.h"
#include "support/FuzzSupport.h"

// What the readers of documents in seconds (piece files, sequence documents) share: the
// conversions of a constant 120 bpm and the promises about the curves of the record they
// build. One thread.
namespace qovfuzz {

// 960 ticks a second.
inline double ticksAt120Bpm(double seconds)
{
    return seconds * 960.0;
}

inline double secondsAt120Bpm(double tick)
{
    return tick / 960.0;
}

// Every curve of the record: no null segment, offsets in the tick range, and no more values
// than a curve may hold.
inline void checkCurves(const ParametersInfo &p)
{
    for (const DataParamList *layer :
        {&p.pitchDelta, &p.energy, &p.tension, &p.breathiness, &p.falsetto, &p.gender,
            &p.realEnergy, &p.realTension, &p.realBreathiness, &p.realFalsetto, &p.vuv}) {
        qint64 ticks = 0;
        for (const auto &segment : *layer) {
            QOV_FUZZ_CHECK(segment);
            QOV_FUZZ_CHECK(ForeignProjectIOLimits::isTickInRange(segment->offset));
            ticks += segment->values.size();
        }
        QOV_FUZZ_CHECK(ticks <= ForeignProjectIOLimits::kMaxTick);
    }
}

} // namespace qovfuzz
