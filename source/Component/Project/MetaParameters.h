#pragma once

#include "Component/Project/MetaParamInfo.h"
#include "Component/Project/MetaRealParamInfo.h"

// The ranges of all eleven curves of one region, in the curve order of the records.
// A value. GUI thread only.
struct MetaParameters
{
    MetaParameters() = default;
    MetaParameters(const MetaRealParamInfo &pitchDelta, const MetaParamInfo &energy,
        const MetaParamInfo &tension, const MetaParamInfo &breathiness,
        const MetaParamInfo &falsetto, const MetaParamInfo &gender,
        const MetaRealParamInfo &realEnergy, const MetaRealParamInfo &realTension,
        const MetaRealParamInfo &realBreathiness, const MetaRealParamInfo &realFalsetto,
        const MetaRealParamInfo &vuv);

    // Those of pitchDelta.
    int start() const { return pitchDelta.start(); }
    int end() const { return pitchDelta.end(); }
    // Every range scaled to the same start and count.
    MetaParameters scaleTo(int newStart, int newEnd) const;

    MetaRealParamInfo pitchDelta;
    MetaParamInfo energy;
    MetaParamInfo tension;
    MetaParamInfo breathiness;
    MetaParamInfo falsetto;
    MetaParamInfo gender;
    MetaRealParamInfo realEnergy;
    MetaRealParamInfo realTension;
    MetaRealParamInfo realBreathiness;
    MetaRealParamInfo realFalsetto;
    MetaRealParamInfo vuv;
};
