// Apart from the rest of the support: entries that never build the program's models link
// neither it nor the application library behind it.
#include "support/FuzzSupport.h"

#include "Base/Core/MetaRegistry/MetaRegistry.h"

namespace qovfuzz {

void registerModelTypes()
{
    static const bool registered = [] {
        MetaRegistry::registerMetaTypes();
        return true;
    }();
    (void)registered;
}

} // namespace qovfuzz
