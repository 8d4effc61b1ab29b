/*
 * Builds vibrato records, either from eight given values stored unchanged or from the header's
 * member defaults, with a new record for each DefaultVibrato() call.
 */
#include "Component/Project/VibratoInfo.h"

VibratoInfo::VibratoInfo(int startPos, float frequency, float amplitude, float phase,
    float attackRatio, float attackLevel, float releaseRatio, float releaseLevel)
    : startPos(startPos)
    , frequency(frequency)
    , amplitude(amplitude)
    , phase(phase)
    , attackRatio(attackRatio)
    , attackLevel(attackLevel)
    , releaseRatio(releaseRatio)
    , releaseLevel(releaseLevel)
{ }

std::shared_ptr<VibratoInfo> VibratoInfo::DefaultVibrato()
{
    return std::make_shared<VibratoInfo>();
}
