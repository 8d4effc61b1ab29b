#include "Feature/Create/Assemble/PatternEdit/Sing/View/SingPatternEditVision.h"

#include <cmath>

namespace {
bool isSet(double v)
{
    return !std::isnan(v) && std::abs(v) > 1e-12;
}
} // namespace

SingPatternEditVision::SingPatternEditVision(SingPatternEditState *)
{
}

bool SingPatternEditVision::horValid() const
{
    return isSet(horScaleFactor) && horScaleFactor >= 0;
}

bool SingPatternEditVision::verValid() const
{
    return isSet(verScaleFactor) && verScaleFactor >= 0 && isSet(topSemitone) && topSemitone <= 128;
}
