#include "Component/Service/AcapellaConvert/VTPermission.h"

#include "Base/Core/QDateTime/UtcClock.h"

bool VTPermission::isValid() const
{
    return !token.isEmpty() && expire > UtcClock::nowMSecsSinceEpoch();
}
