/*
 * Bundles eleven curve ranges and rescales them together, handing the same bounds to each so that
 * they stay aligned. The result is a new bundle and the source keeps its ranges.
 */
#include "Component/Project/MetaParameters.h"

MetaParameters::MetaParameters(const MetaRealParamInfo &pitchDelta, const MetaParamInfo &energy,
    const MetaParamInfo &tension, const MetaParamInfo &breathiness, const MetaParamInfo &falsetto,
    const MetaParamInfo &gender, const MetaRealParamInfo &realEnergy,
    const MetaRealParamInfo &realTension, const MetaRealParamInfo &realBreathiness,
    const MetaRealParamInfo &realFalsetto, const MetaRealParamInfo &vuv)
    : pitchDelta(pitchDelta)
    , energy(energy)
    , tension(tension)
    , breathiness(breathiness)
    , falsetto(falsetto)
    , gender(gender)
    , realEnergy(realEnergy)
    , realTension(realTension)
    , realBreathiness(realBreathiness)
    , realFalsetto(realFalsetto)
    , vuv(vuv)
{ }

MetaParameters MetaParameters::scaleTo(int newStart, int newEnd) const
{
    // The arguments must follow the constructor's order. Energy to gender share one type and
    // realEnergy to vuv another, so two swapped neighbours would compile and silently exchange
    // their curves.
    return MetaParameters(pitchDelta.scaleTo(newStart, newEnd), energy.scaleTo(newStart, newEnd),
        tension.scaleTo(newStart, newEnd), breathiness.scaleTo(newStart, newEnd),
        falsetto.scaleTo(newStart, newEnd), gender.scaleTo(newStart, newEnd),
        realEnergy.scaleTo(newStart, newEnd), realTension.scaleTo(newStart, newEnd),
        realBreathiness.scaleTo(newStart, newEnd), realFalsetto.scaleTo(newStart, newEnd),
        vuv.scaleTo(newStart, newEnd));
}
