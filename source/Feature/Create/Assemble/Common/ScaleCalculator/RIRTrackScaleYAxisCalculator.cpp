#include "Feature/Create/Assemble/Common/ScaleCalculator/RIRTrackScaleYAxisCalculator.h"

#include <algorithm>

#include "Base/Utils/Math/MathUtils.h"

namespace {

constexpr double kTrackScaleBase = 88.0;

} // namespace

RIRTrackScaleYAxisCalculator::RIRTrackScaleYAxisCalculator(QObject *parent, double scaleFactor)
    : RIRScaleAxisCalculator(kTrackScaleBase, scaleFactor, parent)
{ }

int RIRTrackScaleYAxisCalculator::trackHeight() const
{
    return MathUtils::SaturatingTruncToInt(scaleBase() * scaleFactor());
}

int RIRTrackScaleYAxisCalculator::getTrackIndexForPaintY(double y) const
{
    // A zoom below 1/88 truncates rows to 0 px; treat them as 1 px so the mapping stays
    // finite and agrees with getPaintYForTrackIndex.
    return MathUtils::SaturatingTruncToInt(y / std::max(1, trackHeight()));
}

int RIRTrackScaleYAxisCalculator::getPaintYForTrackIndex(int index) const
{
    return index * std::max(1, trackHeight());
}
