// Ends the run the way the program ends: the singleton registry is torn down while the
// application object and the kits' own statics still exist. Without it the registry would go
// at static destruction, after the IM kit, and the IM service would unregister from a kit
// that is already gone.
#include <gtest/gtest.h>

#include "Base/SingletonDefine/SingletonHelper.h"

namespace {

class RegistryTeardownEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (SingletonHelper *helper = singletonHelper())
            helper->destroyAll();
    }
};

const auto *const kRegistered
    = ::testing::AddGlobalTestEnvironment(new RegistryTeardownEnvironment);

} // namespace
