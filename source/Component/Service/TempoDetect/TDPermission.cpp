/*
 * Judges whether the access record is still usable at the moment of the call.
 */
#include "Component/Service/TempoDetect/TDPermission.h"

#include "Base/Core/QDateTime/UtcClock.h"

bool TDPermission::isValid() const
{
    return !token.isEmpty() && expire > UtcClock::nowMSecsSinceEpoch();
}
