#include <gtest/gtest.h>

#include "Platform/FramelessHelper/FramelessManager.h"
#include "support/LogCapture.h"

namespace {

// The test program's application object exists already: the first set-up says it came too
// late, and the kit still counts as set up; later calls say nothing.
TEST(FramelessManagerTest, InitializeAfterTheApplicationWarnsOnce)
{
    FramelessManager *manager = FramelessManager::instance();
    const bool earlier = manager->isInitialized(); // by a repeated run of this test
    LogCapture log;
    manager->initialize();
    manager->initialize();
    EXPECT_TRUE(manager->isInitialized());
    EXPECT_EQ(log.count(QtWarningMsg), earlier ? 0 : 1);
    if (!earlier) {
        EXPECT_TRUE(log.contains("after the application object"));
    }
}

} // namespace
