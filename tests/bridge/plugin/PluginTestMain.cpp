#include "PluginTestSupport.h"

#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cstring>

int main(int argc, char **argv)
{
    // Child modes: the test binary stands in for a lock holder and for the studio.
    if (argc >= 2 && std::strcmp(argv[1], "--hold-bridge-lock") == 0)
        return PluginTestSupport::holdBridgeLockMain();
    if (argc >= 2 && std::strncmp(argv[1], "-plugin", 7) == 0)
        return PluginTestSupport::recordLaunchMain(argc, argv);

    // Nothing of the tests may land in the real home folder.
    PluginTestSupport::ScopedHome processHome;
    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
