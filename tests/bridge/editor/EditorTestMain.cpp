// JUCE's message thread is the test thread; one private home for the whole run, so no
// processor touches the real home or finds a launcher link to start.
#include "BridgeEditorDemo.h"

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    bridgedemo::tolerateBareXServer();
    juce::ScopedJuceInitialiser_GUI juce;
    PluginTestSupport::ScopedHome home;
    return RUN_ALL_TESTS();
}
