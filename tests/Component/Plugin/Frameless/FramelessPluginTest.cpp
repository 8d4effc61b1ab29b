/*
 * Calls setUp() twice on one FramelessPlugin: the first call turns isSetUp() true, and the second
 * leaves it so.
 */
#include <gtest/gtest.h>

#include "Component/Plugin/Frameless/FramelessPlugin.h"
#include "Platform/FramelessHelper/FramelessManager.h"

TEST(FramelessPluginTest, SetUpPreparesTheKitOnce)
{
    FramelessPlugin plugin;
    EXPECT_FALSE(plugin.isSetUp());
    plugin.setUp();
    EXPECT_TRUE(plugin.isSetUp());
    plugin.setUp();
    EXPECT_TRUE(plugin.isSetUp());
    EXPECT_NE(FramelessManager::instance(), nullptr);
}
